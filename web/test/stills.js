// The browser build's stills against the desktop's: for a moment in every
// scene, index.html?at=MS in headless Chromium (WebGL 2 on SwiftShader) and
// demo-capture --gl fixed --stills MS of a desktop build, compared pixel by
// pixel. Prints the share of pixels that differ at all and by more than 3
// levels, and the largest difference; fails when more than 1 % differ by more
// than 3 levels, or when the page logs an error.
//
//   node stills.js WEB_BUILD NATIVE_BUILD [MS,MS,...]
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, openPage, waitForState, run} = require('./browser');

// A moment in each of the ten scenes, and the last frames of the finale.
const kMoments = [3000, 10000, 20500, 35000, 45000, 51000, 60000, 68000, 80000, 100000, 118000];
const kLevels = 3;
const kMostOff = 0.01;

// Both pictures decoded by the browser (PNG is lossless, and both are opaque)
// and compared in the page: {differing, off, largest} over all pixels.
function comparePictures(page, a, b) {
  return page.evaluate(async (a64, b64) => {
    async function pixels(base64) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                             {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return {width: bitmap.width, height: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data};
    }
    const [p, q] = [await pixels(a64), await pixels(b64)];
    if (p.width !== q.width || p.height !== q.height) return {size: `${p.width}x${p.height} vs ${q.width}x${q.height}`};
    let differing = 0, off = 0, largest = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      let most = 0;
      for (let c = 0; c < 3; ++c) most = Math.max(most, Math.abs(p.data[i + c] - q.data[i + c]));
      if (most > 0) ++differing;
      if (most > 3) ++off;
      largest = Math.max(largest, most);
    }
    const count = p.width * p.height;
    return {differing: differing / count, off: off / count, largest};
  }, a.toString('base64'), b.toString('base64'));
}

async function main() {
  const [web, native, only] = process.argv.slice(2);
  const moments = only ? only.split(',').map(Number) : kMoments;
  if (!web || !native) throw new Error('usage: node stills.js WEB_BUILD NATIVE_BUILD');
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'demo-stills-'));
  // Against the fixed pipeline's stills, whose arithmetic the browser's shaders take.
  execFileSync(path.join(native, 'demo-capture'), ['--gl', 'fixed', '--stills', moments.join(','), '--out', out],
               {stdio: 'inherit'});
  const server = await serve(web);
  const browser = await launch();
  let failed = 0;
  try {
    console.log('    ms  scene  differing  off by >3  largest');
    for (const ms of moments) {
      const page = await openPage(browser, 800, 600);
      await page.goto(`${server.url}index.html?at=${ms}`);
      const state = await waitForState(page, ["still", "failed", "unsupported"]);
      const scene = await page.evaluate(() => document.documentElement.dataset.scene || '-');
      if (state !== 'still') {
        console.log(`${String(ms).padStart(6)}  the page ended in state ${state}: ${page.problems.join('; ')}`);
        ++failed;
        await page.close();
        continue;
      }
      const shot = await page.screenshot({type: 'png', clip: {x: 0, y: 0, width: 800, height: 600}});
      const nativeStill = fs.readFileSync(path.join(out, `t${String(ms).padStart(6, '0')}.png`));
      const d = await comparePictures(page, shot, nativeStill);
      if (d.size) {
        console.log(`${String(ms).padStart(6)}  sizes differ: ${d.size}`);
        ++failed;
      } else {
        const bad = d.off > kMostOff || page.problems.length > 0;
        if (bad) ++failed;
        console.log(`${String(ms).padStart(6)}  ${scene.padStart(5)}  ${(100 * d.differing).toFixed(3).padStart(8)} %` +
                    `  ${(100 * d.off).toFixed(3).padStart(8)} %  ${String(d.largest).padStart(7)}` +
                    (bad ? '  FAILED' : '') + (page.problems.length ? '  ' + page.problems.join('; ') : ''));
      }
      if (process.env.DEMO_STILLS_KEEP) fs.writeFileSync(path.join(out, `web${ms}.png`), shot);
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
    if (!process.env.DEMO_STILLS_KEEP) fs.rmSync(out, {recursive: true, force: true});
    else console.log(`pictures kept in ${out}`);
  }
  if (failed) {
    console.log(`${failed} of ${moments.length} stills failed`);
    process.exitCode = 1;
  }
}

run(main);
