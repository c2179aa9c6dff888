// What the browser tests share: a static server for the browser build's
// folder, and headless Chromium with WebGL 2 on SwiftShader.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.txt': 'text/plain', '.gz': 'application/gzip', '.ogg': 'audio/ogg',
};

// Serve the folder on a free port of 127.0.0.1; resolves to {url, close}.
function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
      response.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

// Debian's chromium, headless, with WebGL 2 on SwiftShader, kept off the
// network, in a fresh profile.
function launch() {
  const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'demo-chromium-'));
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--force-color-profile=srgb',
      '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--autoplay-policy=user-gesture-required',
    ],
  }).then((browser) => {
    const close = browser.close.bind(browser);
    browser.close = () => close().finally(() => fs.rmSync(profile, {recursive: true, force: true}));
    return browser;
  });
}

// A new page that records every console error and uncaught exception.
async function openPage(browser, width, height) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: 1});
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push('console error: ' + m.text()); });
  page.on('pageerror', (e) => page.problems.push('page error: ' + e.message));
  return page;
}

// Notes every wait of the scenes for an animation frame, in
// window.demoWaits: the steps so far (the Flips before the one that waits),
// and the page's clock when the wait was called and when it ended. The frame
// shown at the end of a wait is the Flip after those steps. Install it once
// the page has loaded the program and before the click that starts it.
async function recordWaits(page) {
  await page.waitForFunction(() => window.Module && Module.demoPlatform, {timeout: 120000});
  await page.evaluate(() => {
    const p = Module.demoPlatform;
    const wait = p.waitForFrame;
    window.demoWaits = [];
    p.waitForFrame = function (deadline) {
      const record = {flips: p.flips, called: p.lastSeconds};
      window.demoWaits.push(record);
      return wait.call(p, deadline).then(() => { record.ended = p.lastSeconds; });
    };
  });
}

// Wait until <html data-state> is one of the states given; resolves to it.
async function waitForState(page, states, timeout = 120000) {
  await page.waitForFunction((wanted) => wanted.includes(document.documentElement.dataset.state), {timeout}, states);
  return page.evaluate(() => document.documentElement.dataset.state);
}

// One line per check, "ok" or "FAIL"; a failed check makes the script's exit
// status 1 when it ends (see run).
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'}  ${what}`);
  if (!ok) ++failures;
}

// Checks that the page has logged no console error or uncaught exception;
// the label (like "75 Hz: ") says which part of the script it closes.
function checkNoConsoleErrors(page, label = '') {
  check(page.problems.length === 0,
        `${label}no console errors${page.problems.length ? ': ' + page.problems.join('; ') : ''}`);
}

// Serves the folder and launches the browser for body(server, browser), and
// closes both however the body ends.
async function withBrowser(folder, body) {
  const server = await serve(folder);
  const browser = await launch();
  try {
    await body(server, browser);
  } finally {
    await browser.close();
    await server.close();
  }
}

// Runs a script's main; a failed check or an error gives exit status 1.
function run(main) {
  main().then(() => {
    if (failures) process.exitCode = 1;
  }, (error) => {
    console.error(error);
    process.exitCode = 1;
  });
}

module.exports = {serve, launch, openPage, recordWaits, waitForState, check, checkNoConsoleErrors, withBrowser, run};
