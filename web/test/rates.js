// The page's timing on displays of other rates, in headless Chromium: the
// browser's animation frames are replaced by a timer at 75, 120 and 144 Hz,
// and the scenes must never step (Flip) ahead of the 60 Hz schedule of the
// music's time. (Behind it they may fall on a renderer too slow to keep up,
// and catch up by skipping frames; how far is printed.) Then animation frames
// come at 5, 2 and 1 a second, as from a very slow renderer: every frame shown
// must be drawn at the step of its moment, within a frame of the schedule,
// however many steps that skips. Then a
// tab hidden for some seconds of music (hidden as the browser hides it: no
// animation frames, document.hidden and a visibilitychange event) must keep
// stepping with the music and, once shown again, show the scene of the
// music's time. Prints the steps and the frames shown a second for each rate.
//
//   node rates.js WEB_BUILD
'use strict';
const {openPage, recordWaits, waitForState, check, checkNoConsoleErrors, withBrowser, run} = require('./browser');

// Installed before the page's own scripts: animation frames from a timer at
// the given rate, and window.demoHide(hidden), which hides the tab or shows it.
function fakeDisplay(hz) {
  const queue = [];
  let hidden = false;
  Object.defineProperty(document, 'hidden', {get: () => hidden});
  Object.defineProperty(document, 'visibilityState', {get: () => (hidden ? 'hidden' : 'visible')});
  window.demoHide = (hide) => {
    hidden = hide;
    document.dispatchEvent(new Event('visibilitychange'));
  };
  window.requestAnimationFrame = (callback) => queue.push(callback);
  setInterval(() => {
    if (hidden || queue.length === 0) return;
    const now = performance.now();
    for (const callback of queue.splice(0)) callback(now);
  }, 1000 / hz);
}

// Seconds of music heard so far, straight from the audio clock.
const musicSeconds = (page) => page.evaluate(() => {
  const p = Module.demoPlatform.playing;
  return p ? Module.demoAudioContext.currentTime - p.contextStart : 0;
});

async function startPage(browser, url, hz, record) {
  const page = await openPage(browser, 800, 600);
  await page.evaluateOnNewDocument(fakeDisplay, hz);
  await page.goto(url);
  if (await waitForState(page, ['poster', 'unsupported', 'failed']) !== 'poster') throw new Error('no poster');
  if (record) await recordWaits(page);
  await page.click('#start');
  await page.waitForFunction(() => Module.demoPlatform.playing && Module.demoPlatform.framesShown > 0,
                             {timeout: 120000});
  return page;
}

// Waits until the music has played `seconds` more.
async function musicPlays(page, seconds) {
  const from = await musicSeconds(page);
  await page.waitForFunction((until) => Module.demoAudioContext.currentTime - Module.demoPlatform.playing.contextStart >= until,
                             {timeout: 120000, polling: 50}, from + seconds);
}

async function main() {
  const [web] = process.argv.slice(2);
  if (!web) throw new Error('usage: node rates.js WEB_BUILD');
  await withBrowser(web, async (server, browser) => {
    for (const hz of [75, 120, 144]) {
      const page = await startPage(browser, server.url, hz);
      // How far the steps run ahead of the music's 60 Hz schedule, at most,
      // sampled every few milliseconds.
      await page.evaluate(() => {
        window.demoMostAhead = -Infinity;
        setInterval(() => {
          const p = Module.demoPlatform;
          window.demoMostAhead = Math.max(window.demoMostAhead, p.flips - 60 * (p.lastSeconds - p.playing.pageStart));
        }, 4);
      });
      await musicPlays(page, 0.5);
      const sample = () => page.evaluate(() => [Module.demoPlatform.framesShown, Module.demoPlatform.flips,
                                                Module.demoPlatform.lastSeconds - Module.demoPlatform.playing.pageStart]);
      const [f0, s0, t0] = await sample();
      await musicPlays(page, 4);
      const [f1, s1, t1] = await sample();
      const ahead = await page.evaluate(() => window.demoMostAhead);
      const steps = (s1 - s0) / (t1 - t0), frames = (f1 - f0) / (t1 - t0);
      console.log(`${hz} Hz: ${steps.toFixed(1)} steps and ${frames.toFixed(1)} frames shown a second; ` +
                  `${(s1 - 60 * t1).toFixed(0)} steps from the schedule at ${t1.toFixed(2)} s, at most ${ahead.toFixed(1)} ahead`);
      check(ahead <= 2, `${hz} Hz: the scenes never step ahead of the music`);
      checkNoConsoleErrors(page, `${hz} Hz: `);
      await page.close();
    }

    // Animation frames as slow as a renderer that draws 5, 2 or 1 frame a
    // second. The schedule starts when the first Flip waits. Every frame after
    // it is drawn once the wait before it has ended, at a step the schedule
    // picks at some moment before its own wait begins: its Flip's slot must
    // lie within a frame of that stretch of time.
    for (const hz of [5, 2, 1]) {
      const page = await startPage(browser, server.url, hz, true);
      await musicPlays(page, 6);
      const waits = await page.evaluate(() => window.demoWaits.filter((w) => w.ended !== undefined));
      const first = waits.findIndex((w) => w.flips === 0);
      check(first >= 0 && waits.length - first > 3, `${hz} Hz: the scenes waited for frames (${waits.length})`);
      const start = waits[first].called;
      let worst = 0, outside = 0;
      for (let k = first + 1; k < waits.length; ++k) {
        const slot = start + waits[k].flips / 60;  // of the Flip that waits: the steps before it, plus one
        const from = waits[k - 1].ended, to = waits[k].called;
        const off = slot < from ? (slot - from) * 60 : slot > to ? (slot - to) * 60 : 0;
        if (Math.abs(off) > 1 + 1e-3) ++outside;
        if (Math.abs(off) > Math.abs(worst)) worst = off;
      }
      const steps = waits[waits.length - 1].flips, clock = waits[waits.length - 1].called - start;
      console.log(`${hz} Hz: ${waits.length - first} frames shown, ${steps} steps in ${clock.toFixed(2)} s; ` +
                  `each drawn at most ${Math.abs(worst).toFixed(2)} frames from its moment`);
      check(outside === 0, `${hz} Hz: every frame is drawn at the step of its moment (${outside} not, worst ` +
                           `${worst.toFixed(2)} frames)`);
      checkNoConsoleErrors(page, `${hz} Hz: `);
      await page.close();
    }

    // A tab hidden while 8 s of music play.
    const page = await startPage(browser, server.url, 60);
    await musicPlays(page, 1);
    const shownAtHide = await page.evaluate(() => {
      window.demoHide(true);
      return Module.demoPlatform.framesShown;
    });
    await musicPlays(page, 8);
    const [hiddenSteps, hiddenClock, hiddenScene, hiddenShown] = await page.evaluate(() => [
      Module.demoPlatform.flips, Module.demoAudioContext.currentTime - Module.demoPlatform.playing.contextStart,
      Number(document.documentElement.dataset.scene), Module.demoPlatform.framesShown]);
    check(Math.abs(hiddenSteps - 60 * hiddenClock) <= 60,
          `hidden, the scenes keep stepping: ${hiddenSteps} steps at ${hiddenClock.toFixed(2)} s of music, in scene ${hiddenScene}`);
    await page.evaluate(() => window.demoHide(false));
    const shown = await page.evaluate(() => Module.demoPlatform.framesShown);
    await page.waitForFunction((n) => Module.demoPlatform.framesShown >= n + 2, {timeout: 120000}, shown);
    const [steps, clock, scene, music] = await page.evaluate(() => [
      Module.demoPlatform.flips, Module.demoPlatform.lastSeconds - Module.demoPlatform.playing.pageStart,
      Number(document.documentElement.dataset.scene),
      Module.demoAudioContext.currentTime - Module.demoPlatform.playing.contextStart]);
    console.log(`shown again: ${steps} steps, scene ${scene}, the scenes' clock at ${clock.toFixed(2)} s of music, ` +
                `the music at ${music.toFixed(2)} s`);
    check(hiddenShown === shownAtHide, `no frame shown while hidden (${hiddenShown - shownAtHide})`);
    // Scene 2 plays from 7 to 14 s of music.
    check(scene === 2, `shown again at ${clock.toFixed(2)} s of music, the page plays scene 2`);
    check(Math.abs(steps - 60 * clock) <= 60, `the steps caught up with the music: ${steps} for ${clock.toFixed(2)} s`);
    checkNoConsoleErrors(page, 'hidden tab: ');
  });
}

run(main);
