// Data that the server does not have or sends damaged: a picture missing, a
// picture whose bytes are not a picture, and the music missing. Each gets one
// line in the console, the desktop build's warning ("warning: cannot load
// picture PATH: why"; a missing file word for word as the desktop says it),
// and the demo plays on without it. And a browser without WebGL 2 gets one
// sentence that says so, and no error.
//
//   node damaged.js WEB_BUILD
'use strict';
const crypto = require('crypto');
const {openPage, waitForState, check, checkNoConsoleErrors, withBrowser, run} = require('./browser');

async function main() {
  const [web] = process.argv.slice(2);
  if (!web) throw new Error('usage: node damaged.js WEB_BUILD');
  await withBrowser(web, async (server, browser) => {
    const page = await openPage(browser, 800, 600);
    const warnings = [];
    page.on('console', (m) => { if (m.type() === 'warn' || m.type() === 'warning') warnings.push(m.text()); });
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const name = new URL(request.url()).pathname;
      if (name === '/data/kivvi.png.rgba.gz' || name === '/data/tusmu.ogg') {
        request.respond({status: 404, body: ''});
      } else if (name === '/data/fonka.jpg.rgba.gz') {
        request.respond({status: 200, contentType: 'application/gzip', body: crypto.randomBytes(5000)});
      } else {
        request.continue();
      }
    });
    await page.goto(server.url);
    check(await waitForState(page, ['poster', 'unsupported', 'failed']) === 'poster', 'the page shows its poster');
    await page.click('#start');
    await page.waitForFunction(() => Module.demoPlatform.framesShown > 30, {timeout: 120000});
    check(await page.evaluate(() => document.documentElement.dataset.state) === 'playing', 'the demo plays on');
    const expected = [
      'warning: cannot load picture data/kivvi.png: No such file or directory',
      'warning: cannot load music data/tusmu.ogg: No such file or directory',
    ];
    for (const line of expected) check(warnings.includes(line), `the console says: ${line}`);
    const fonka = warnings.filter((w) => w.startsWith('warning: cannot load picture data/fonka.jpg: '));
    check(fonka.length === 1, `one line for the damaged picture: ${fonka.join(' | ') || 'none'}`);
    const aboutFiles = warnings.filter((w) => w.startsWith('warning: cannot load'));
    check(aboutFiles.length === 3, `three warnings about files (${aboutFiles.join(' | ')})`);
    // The browser itself reports each 404 as an error; nothing else may.
    const others = page.problems.filter((p) => !p.includes('the server responded with a status of 404'));
    check(others.length === 0, `no other console errors${others.length ? ': ' + others.join('; ') : ''}`);

    const bare = await openPage(browser, 800, 600);
    await bare.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await bare.goto(server.url);
    check(await waitForState(bare, ['unsupported', 'poster', 'failed']) === 'unsupported', 'without WebGL 2: data-state is unsupported');
    const sentence = await bare.evaluate(() => document.getElementById('message').hidden ? '' : document.getElementById('message').textContent);
    check(/WebGL 2/.test(sentence), `without WebGL 2 the page says so: "${sentence}"`);
    checkNoConsoleErrors(bare, 'without WebGL 2: ');
  });
}

run(main);
