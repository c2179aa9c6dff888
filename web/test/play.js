// The playing page in headless Chromium: the poster and the click to start,
// the music's AudioContext running, the first frame, the scenes' clock held
// while the music is suspended, Escape moving to the next scene, full screen
// on F and a double click, the picture fitted into a wide and a phone-shaped
// window with black bars only, the end with its offer to play again, and
// playing again, and the frame shown while playing being the one of its
// moment. Prints the time from the click to the first frame and the
// frames shown per second in a few scenes (figures, not checks).
//
//   node play.js WEB_BUILD [SCREENSHOT_DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const {openPage, recordWaits, waitForState, check, checkNoConsoleErrors, withBrowser, run} = require('./browser');

const shown = (page) => page.evaluate(() => Module.demoPlatform.framesShown);
const scene = (page) => page.evaluate(() => Number(document.documentElement.dataset.scene || 0));

// Each scene's end, in seconds of music.
const kSceneEnds = [7, 14, 28, 42, 49, 52.5, 65.69, 70, 87.59, 120];

// Holds the music (its AudioContext suspended), which holds the scenes'
// clock; resolves to the seconds of music played when it stopped.
const holdMusic = (page) => page.evaluate(async () => {
  await Module.demoAudioContext.suspend();
  return Module.demoPlatform.seconds() - Module.demoPlatform.playing.pageStart;
});
const releaseMusic = (page) => page.evaluate(() => Module.demoAudioContext.resume());

// Presses the key and waits until the page has had its keydown: a listener
// added after the page's own runs after it.
async function pressAndWaitForThePage(page, key) {
  await page.evaluate(() => {
    window.demoKeySeen = new Promise((resolve) => window.addEventListener('keydown', resolve, {once: true}));
  });
  await page.keyboard.press(key);
  await page.evaluate(() => window.demoKeySeen);
}

// Escape ends scene `now`: wait for the next scene or the end.
async function skipScene(page, now) {
  await page.keyboard.press('Escape');
  await page.waitForFunction((s) => Number(document.documentElement.dataset.scene) > s ||
                                    document.documentElement.dataset.state !== 'playing', {timeout: 120000}, now);
}

// Escape through every scene left, to the end.
async function escapeToTheEnd(page) {
  while (await page.evaluate(() => document.documentElement.dataset.state) === 'playing') await skipScene(page, await scene(page));
}

// Whether everything outside the centred 4:3 picture is black, and the
// picture is not: the page letterboxes as the demo does.
function blackBarsOnly(page, shot, width, height) {
  return page.evaluate(async (base64, w, h) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let pw = w, ph = Math.floor(w * 3 / 4);
    if (ph > h) ph = h, pw = Math.floor(h * 4 / 3);
    const x0 = Math.floor((w - pw) / 2), y0 = Math.floor((h - ph) / 2);
    let barPixels = 0, litBar = 0, litPicture = 0;
    const box = [w, h, -1, -1];  // where lit bar pixels are
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const i = 4 * (y * w + x);
        const lit = data[i] + data[i + 1] + data[i + 2] > 0;
        // One pixel of slack at the picture's edges, where the scaling rounds.
        const inside = x >= x0 - 1 && x <= x0 + pw && y >= y0 - 1 && y <= y0 + ph;
        if (!inside) {
          ++barPixels;
          if (lit) {
            ++litBar;
            box[0] = Math.min(box[0], x), box[1] = Math.min(box[1], y), box[2] = Math.max(box[2], x), box[3] = Math.max(box[3], y);
          }
        } else if (lit) {
          ++litPicture;
        }
      }
    }
    return {barPixels, litBar, litPicture, box};
  }, shot.toString('base64'), width, height);
}

// A screenshot of the page's still at `ms` (index.html?at=MS), 800 x 600.
async function stillShot(browser, url, ms) {
  const page = await openPage(browser, 800, 600);
  await page.goto(`${url}?at=${ms}`);
  check(await waitForState(page, ['still', 'failed']) === 'still', `the still at ${ms} ms shows`);
  const shot = await page.screenshot({type: 'png'});
  await page.close();
  return shot;
}

// The mean difference of two screenshots of one size, in levels per channel.
function meanDifference(page, a, b) {
  return page.evaluate(async (first, second) => {
    const pixels = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const [p, q] = [await pixels(first), await pixels(second)];
    let sum = 0;
    for (let i = 0; i < p.length; i += 4) sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
    return sum / (3 * p.length / 4);
  }, a.toString('base64'), b.toString('base64'));
}

async function main() {
  const [web, shots] = process.argv.slice(2);
  if (!web) throw new Error('usage: node play.js WEB_BUILD [SCREENSHOT_DIR]');
  if (shots) fs.mkdirSync(shots, {recursive: true});
  const save = (name, bytes) => shots && fs.writeFileSync(path.join(shots, name), bytes);
  await withBrowser(web, async (server, browser) => {
    const page = await openPage(browser, 800, 600);
    await page.goto(server.url);
    check(await waitForState(page, ['poster', 'unsupported', 'failed']) === 'poster', 'the page shows its poster');
    save('poster.png', await page.screenshot({type: 'png'}));
    await recordWaits(page);
    const clicked = Date.now();
    await page.click('#start');
    await page.waitForFunction(() => Module.demoPlatform && Module.demoPlatform.framesShown > 0, {timeout: 120000});
    console.log(`from the click to the first frame: ${Date.now() - clicked} ms`);
    check(await page.evaluate(() => document.documentElement.dataset.state) === 'playing', 'data-state is playing');
    check(await page.evaluate(() => Module.demoAudioContext.state) === 'running', 'the music\'s AudioContext runs');
    // The program's WebGL textures (the library's own table of them), and the
    // pictures and sounds the run loaded, as the program publishes them once
    // scene 1 starts.
    const texturesPlaying = await page.evaluate(() => GL.textures.filter(Boolean).length);
    const loadedFirst = await page.evaluate(() => Module.demoPlatform.loaded);
    check(loadedFirst && loadedFirst.pictures === 25 && loadedFirst.sounds === 1,
          `the run loads 25 pictures and 1 sound (${JSON.stringify(loadedFirst)})`);

    // However slowly this machine draws, a frame shown is the frame of its
    // moment: 3 s into the music, held there, the picture on the page is
    // nearer the still of its moment (the page's ?at=MS, which the stills
    // test holds to the desktop's) than the still of 2 s before. The music
    // stays held until the stills are in, so scene 1 is still playing below.
    await page.waitForFunction(() => Module.demoPlatform.seconds() - Module.demoPlatform.playing.pageStart > 3,
                               {timeout: 120000, polling: 20});
    await holdMusic(page);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const playing = await page.screenshot({type: 'png'});
    const flip = await page.evaluate(() => {
      const ended = window.demoWaits.filter((w) => w.ended !== undefined);
      return ended[ended.length - 1].flips + 1;
    });
    const moment = Math.floor((flip - 1) * 1000 / 60);
    const [now, earlier] = [await stillShot(browser, server.url, moment), await stillShot(browser, server.url, moment - 2000)];
    await page.bringToFront();
    const [near, far] = [await meanDifference(page, playing, now), await meanDifference(page, playing, earlier)];
    await releaseMusic(page);
    save('playing.png', playing);
    check(near < far, `the frame shown at ${moment} ms of music is the still of its moment (mean difference ` +
                      `${near.toFixed(2)} levels; from the still 2 s before, ${far.toFixed(2)})`);

    // Escape ends scene 1: the next scene starts before scene 1's end by
    // time (7 s), however slowly the machine draws, because the music, and
    // with it the scenes' clock, is held while the key goes in. (Once the
    // clock has moved, so that its holding shows.)
    await page.waitForFunction(() => Module.demoPlatform.seconds() - Module.demoPlatform.playing.pageStart > 0.25,
                               {timeout: 120000});
    const heldAt = await holdMusic(page);
    await pressAndWaitForThePage(page, 'Escape');
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const stillAt = await page.evaluate(() => Module.demoPlatform.seconds() - Module.demoPlatform.playing.pageStart);
    check(stillAt === heldAt, `the scenes' clock holds while the music is suspended (${heldAt.toFixed(3)} s, then ${stillAt.toFixed(3)} s)`);
    await releaseMusic(page);
    await page.waitForFunction(() => Number(document.documentElement.dataset.scene) >= 2, {timeout: 120000});
    const after = await scene(page);
    check(after === 2 && heldAt < kSceneEnds[0],
          `Escape in scene 1 at ${heldAt.toFixed(2)} s of music starts scene 2 (scene ${after} playing)`);

    // F makes the page full screen; leaving full screen other than by F (as
    // the browser does when it takes Escape for itself) counts as Escape.
    await page.keyboard.press('f');
    const full = await page.waitForFunction(() => !!document.fullscreenElement, {timeout: 120000}).then(() => true, () => false);
    check(full, 'F makes the page full screen');
    if (full) {
      const at = await holdMusic(page);
      const before = await scene(page);
      // The page's own listener, added first, has run when this one runs.
      await page.evaluate(() => new Promise((resolve) => {
        document.addEventListener('fullscreenchange', resolve, {once: true});
        document.exitFullscreen();
      }));
      await releaseMusic(page);
      await page.waitForFunction((s) => Number(document.documentElement.dataset.scene) > s, {timeout: 120000}, before);
      const now = await scene(page);
      check(now === before + 1 && at < kSceneEnds[before - 1],
            `leaving full screen at ${at.toFixed(2)} s of music ends scene ${before} (scene ${now} playing)`);
    }
    await page.mouse.click(400, 300, {clickCount: 2});
    check(await page.waitForFunction(() => !!document.fullscreenElement, {timeout: 120000}).then(() => true, () => false),
          'a double click makes the page full screen');
    await page.keyboard.press('f');
    await page.waitForFunction(() => !document.fullscreenElement, {timeout: 120000});

    for (const [w, h] of [[1920, 1080], [390, 844]]) {
      await page.setViewport({width: w, height: h, deviceScaleFactor: 1});
      // Two more frames: the next Flip presents into the new size.
      const f = await shown(page);
      await page.waitForFunction((n) => Module.demoPlatform.framesShown >= n + 2, {timeout: 120000}, f);
      const shot = await page.screenshot({type: 'png'});
      save(`fit${w}x${h}.png`, shot);
      const r = await blackBarsOnly(page, shot, w, h);
      check(r.litBar === 0 && r.litPicture > 0, `${w} x ${h}: black bars only (${r.litBar} of ${r.barPixels} bar pixels lit` +
            (r.litBar ? `, within x ${r.box[0]}..${r.box[2]}, y ${r.box[1]}..${r.box[3]}` : '') + ')');
    }
    await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
    // Frames shown per second, over the page's own clock, in a few scenes:
    // over 60 frames or until the scene ends by itself, whichever comes
    // first; Escape then moves on to the next scene.
    for (let i = 0; i < 4 && await page.evaluate(() => document.documentElement.dataset.state) === 'playing'; ++i) {
      const now = await scene(page);
      const [f0, t0] = await page.evaluate(() => [Module.demoPlatform.framesShown, performance.now()]);
      await page.waitForFunction((f, s) => Module.demoPlatform.framesShown >= f + 60 ||
                                           Number(document.documentElement.dataset.scene) !== s ||
                                           document.documentElement.dataset.state !== 'playing',
                                 {timeout: 120000}, f0, now);
      const [f1, t1] = await page.evaluate(() => [Module.demoPlatform.framesShown, performance.now()]);
      console.log(`scene ${now}: ${((f1 - f0) / ((t1 - t0) / 1000)).toFixed(1)} frames shown a second over ${f1 - f0} frames`);
      save(`scene${now}.png`, await page.screenshot({type: 'png'}));
      if (await scene(page) !== now) continue;
      await skipScene(page, now);
    }

    // Escape through the remaining scenes to the end, which offers to play again.
    await escapeToTheEnd(page);
    check(await page.evaluate(() => document.documentElement.dataset.state) === 'ended', 'the demo ends after scene 10');
    check(await page.evaluate(() => !document.getElementById('start').hidden &&
                                    document.getElementById('start').textContent === 'Play again'),
          'the end offers to play again');
    save('ended.png', await page.screenshot({type: 'png'}));

    // One click plays it again, on the same page, with its music; the first
    // run's textures, pictures and sounds are gone (the second run holds as
    // many as the first one did).
    await page.evaluate(() => { Module.demoPlatform.loaded = null; });
    await page.click('#start');
    await page.waitForFunction((n) => document.documentElement.dataset.state === 'playing' &&
                                      Module.demoPlatform.framesShown > n + 2, {timeout: 120000}, await shown(page));
    check(await page.evaluate(() => Module.demoAudioContext.state) === 'running', 'Play again: the music plays');
    check(await page.evaluate(() => GL.textures.filter(Boolean).length) === texturesPlaying,
          `Play again: the textures of the first run are released (${texturesPlaying} while playing)`);
    const loadedAgain = await page.evaluate(() => Module.demoPlatform.loaded);
    check(loadedAgain && loadedAgain.pictures === loadedFirst.pictures && loadedAgain.sounds === loadedFirst.sounds,
          `Play again: as many pictures and sounds loaded as in the first run (${JSON.stringify(loadedAgain)})`);
    await escapeToTheEnd(page);
    check(await page.evaluate(() => document.documentElement.dataset.state) === 'ended', 'Play again: the demo ends again');
    checkNoConsoleErrors(page);
  });
}

run(main);
