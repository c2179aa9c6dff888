// Where the browser's frames go, scene by scene: plays the page in headless
// Chromium (WebGL 2 on SwiftShader) and prints, for every scene, the frames
// shown a second and, in the "parts" mode, the milliseconds a shown frame
// spends in each part. A benchmark, not a test: it prints figures and checks
// nothing.
//
//   node profile.js WEB_BUILD [MODE...] [--seconds S] [--size WxH]
//
// Modes (each a fresh page, played from scene 1 with Escape to move on):
//   plain      the page as it is
//   parts      every draw, copy, clear and blit timed on its own: the GPU
//              work is waited for (a one-pixel read) before and after it,
//              less what such a read costs by itself (a second read at once
//              after it), so its time is its own; "waits" is the GPU work
//              between the timed calls (buffer uploads, textures); the rest
//              of a frame's working time is the program's side (the scenes,
//              the 2D layer, the batching, WebGL's calls)
//   webfilter  WebGL's own filtering instead of the shaders' exact one (the
//              pixels change: it measures what the exact filtering costs)
//   noecho     the zoom echo draws no layers (its copy stays)
//   --fragment FILE  the fragment shader's texture sampling (from its Wrap
//              to the end of its Sample) replaced by FILE's text: a variant
//              tried without building the page again
//
// Every mode also prints the CPU time a shown frame takes in the browser's
// GPU process and in the page's process. On a shared machine the frames
// shown a second follow the load; compare builds by alternating runs.
//
// "parts" and "noecho" tell the zoom echo's draws from the others' by the
// call stack: build the page with function names for them
// (-DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs), or they count as effects'.
'use strict';
const fs = require('fs');
const {openPage, withBrowser} = require('./browser');

// The CPU time so far, in milliseconds, of the browser's GPU process (where
// SwiftShader draws) and of its pages' processes (the program, its WebGL
// calls). SwiftShader's threads also spin a while when idle, so a slower
// frame rate counts more of it; read it as a rough share of the work.
function cpuTimes(browser) {
  const ticks = 10;  // ms a clock tick (USER_HZ is 100 on Linux)
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
      children.set(Number(name), {parent: Number(fields[1]), ms: (Number(fields[11]) + Number(fields[12])) * ticks, cmdline});
    } catch (e) {
      // gone meanwhile
    }
  }
  const times = {gpu: 0, page: 0};
  const visit = (pid) => {
    for (const [child, info] of children) {
      if (info.parent !== pid) continue;
      if (info.cmdline.includes('--type=gpu-process')) times.gpu += info.ms;
      else if (info.cmdline.includes('--type=renderer')) times.page += info.ms;
      visit(child);
    }
  };
  visit(browser.process().pid);
  return times;
}

// Installed in the page before its own scripts run: wraps WebGL 2's calls
// for the mode given.
function instrument(mode) {
  const P = WebGL2RenderingContext.prototype;
  const profile = window.demoProfile = {mode, ms: {}, calls: {}, overhead: 0};
  const add = (part, ms) => {
    profile.ms[part] = (profile.ms[part] || 0) + ms;
    profile.calls[part] = (profile.calls[part] || 0) + 1;
  };
  const wrap = (name, make) => {
    const original = P[name];
    P[name] = make(original);
  };
  // The effect or part of the program a call comes from, by its stack.
  const origin = () => {
    const stack = new Error().stack || '';
    if (stack.includes('FxZoomEcho')) return 'echo';
    const fx = /Fx[A-Z][A-Za-z]+/.exec(stack);
    if (fx) return fx[0].slice(2).toLowerCase();
    if (/CopyToTexture|CopyScreen/.test(stack)) return 'effects';
    return 'scene';
  };
  // One record a shown frame: when it was shown (the end of its wait for an
  // animation frame), the program's working time before that wait, and the
  // timed parts' milliseconds in it.
  profile.frames = [];
  const hook = setInterval(() => {
    const platform = window.Module && Module.demoPlatform;
    if (!platform) return;
    clearInterval(hook);
    const wait = platform.waitForFrame;
    let resumed = 0;
    platform.waitForFrame = function (deadline) {
      const record = {working: resumed ? performance.now() - resumed : 0, ms: profile.ms, calls: profile.calls,
                      overhead: profile.overhead || 0};
      profile.ms = {}, profile.calls = {}, profile.overhead = 0;
      return wait.call(this, deadline).then(() => {
        resumed = record.t = performance.now();
        profile.frames.push(record);
      });
    };
  }, 5);
  if (mode === 'webfilter') {
    wrap('shaderSource', (original) => function (shader, source) {
      return original.call(this, shader, source.replace('Sample() * vColor', 'texture(uTexture, vTexCoord) * vColor'));
    });
  }
  if (mode.startsWith('fragment:')) {
    const text = mode.slice(9);
    wrap('shaderSource', (original) => function (shader, source) {
      const from = source.indexOf('int Wrap('), to = source.indexOf('#endif\n\nvoid main');
      if (from >= 0 && to > from) source = source.slice(0, from) + text + source.slice(to);
      return original.call(this, shader, source);
    });
  }
  if (mode === 'noecho') {
    for (const name of ['drawArrays', 'drawElements']) {
      wrap(name, (original) => function (...args) {
        if (origin() !== 'echo') return original.apply(this, args);
      });
    }
  }
  if (mode === 'parts') {
    const pixel = new Uint8Array(4);
    // A one-pixel read waits for all the GPU work issued before it.
    const sync = (gl) => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    const timed = (name, part) => wrap(name, (original) => function (...args) {
      const t0 = performance.now();
      sync(this);
      const t1 = performance.now();
      const what = part(args);
      const t2 = performance.now();
      const result = original.apply(this, args);
      sync(this);
      const t3 = performance.now();
      // A read with nothing to wait for: what a read costs by itself.
      sync(this);
      const t4 = performance.now();
      add('waits', t1 - t0);
      add(what, Math.max(0, (t3 - t2) - (t4 - t3)));
      profile.overhead += (t2 - t1) + Math.min(t3 - t2, t4 - t3) + (t4 - t3);
      return result;
    });
    timed('drawArrays', () => origin() + ' draws');
    timed('drawElements', () => origin() + ' draws');
    timed('copyTexSubImage2D', () => origin() + ' copies');
    timed('copyTexImage2D', () => origin() + ' copies');
    timed('blitFramebuffer', () => 'present');
    timed('clear', () => 'clears');
    timed('clearBufferfv', () => 'clears');
  }
}

const scene = (page) => page.evaluate(() => Number(document.documentElement.dataset.scene || 0));
const state = (page) => page.evaluate(() => document.documentElement.dataset.state);
const median = (values) => {
  const sorted = values.slice().sort((x, y) => x - y);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : 0;
};

// One scene's row from the frames shown while it was measured: the frames
// shown a second, and in the "parts" mode each part's median over the frames
// (medians, as a frame that another program's load delays is an outlier).
function sceneRow(scene, frames, seconds, cpu) {
  const row = {scene, frames: frames.length, parts: {}, calls: {}};
  // Between the first and the last frame shown: a count over the window
  // would round to whole frames.
  row.fps = frames.length > 5 ? (frames.length - 1) / ((frames[frames.length - 1].t - frames[0].t) / 1000)
                              : frames.length / seconds;
  row.gpu = cpu.gpu / frames.length, row.page = cpu.page / frames.length;
  const parts = new Set(frames.flatMap((f) => Object.keys(f.ms)));
  for (const part of parts) {
    row.parts[part] = median(frames.map((f) => f.ms[part] || 0));
    row.calls[part] = median(frames.map((f) => f.calls[part] || 0));
  }
  row.working = median(frames.map((f) => f.working));
  row.parts.program = median(frames.map((f) => f.working - f.overhead - Object.values(f.ms).reduce((x, y) => x + y, 0)));
  return row;
}

// Plays the page in one mode; resolves to one row a scene.
async function playOnce(browser, url, mode, seconds, width, height) {
  const page = await openPage(browser, width, height);
  await page.evaluateOnNewDocument(instrument, mode);
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'poster', {timeout: 120000});
  await page.click('#start');
  await page.waitForFunction(() => Module.demoPlatform && Module.demoPlatform.framesShown > 0, {timeout: 120000});
  const rows = [];
  while (await state(page) === 'playing') {
    const now = await scene(page);
    const t0 = await page.evaluate(() => performance.now());
    const cpu0 = cpuTimes(browser);
    // Over the seconds given or until the scene ends by itself.
    await page.waitForFunction((t, s, limit) => performance.now() - t >= limit ||
                                                Number(document.documentElement.dataset.scene) !== s ||
                                                document.documentElement.dataset.state !== 'playing',
                               {timeout: 120000, polling: 50}, t0, now, seconds * 1000);
    const cpu1 = cpuTimes(browser);
    const [t1, frames] = await page.evaluate((t) => [performance.now(), demoProfile.frames.filter((f) => f.t > t)], t0);
    if (frames.length) {
      rows.push(sceneRow(now, frames, (t1 - t0) / 1000, {gpu: cpu1.gpu - cpu0.gpu, page: cpu1.page - cpu0.page}));
    }
    if (await scene(page) === now && await state(page) === 'playing') {
      await page.keyboard.press('Escape');
      await page.waitForFunction((s) => Number(document.documentElement.dataset.scene) > s ||
                                        document.documentElement.dataset.state !== 'playing', {timeout: 120000}, now);
    }
  }
  for (const problem of page.problems) console.log(problem);
  await page.close();
  return rows;
}

async function main() {
  const args = process.argv.slice(2);
  const web = args.shift();
  if (!web) throw new Error('usage: node profile.js WEB_BUILD [plain|parts|webfilter|noecho ...] [--seconds S] [--size WxH]');
  let seconds = 6, width = 800, height = 600;
  const modes = [];
  while (args.length) {
    const a = args.shift();
    if (a === '--seconds') seconds = Number(args.shift());
    else if (a === '--size') [width, height] = args.shift().split('x').map(Number);
    else if (a === '--fragment') modes.push('fragment:' + require('fs').readFileSync(args.shift(), 'utf8'));
    else modes.push(a);
  }
  if (!modes.length) modes.push('plain');
  await withBrowser(web, async (server, browser) => {
    for (const mode of modes) {
      const rows = await playOnce(browser, server.url, mode, seconds, width, height);
      console.log(`\n${mode.split('\n')[0]} (${width} x ${height}, up to ${seconds} s a scene)`);
      for (const row of rows) {
        let line = `scene ${String(row.scene).padStart(2)}: ${row.fps.toFixed(1).padStart(5)} frames shown a second over ` +
                   `${row.frames} frames, CPU ms a frame: GPU process ${row.gpu.toFixed(0)}, page ${row.page.toFixed(0)}`;
        if (mode === 'parts') {
          const parts = Object.entries(row.parts).sort((a, b) => b[1] - a[1]);
          line += `; ms a frame (medians): ${row.working.toFixed(1)} working: ` + parts.map(([p, ms]) => `${p} ${ms.toFixed(1)}` + (row.calls[p] ? ` (${row.calls[p].toFixed(0)})` : '')).join(', ');
        }
        console.log(line);
      }
    }
  });
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
