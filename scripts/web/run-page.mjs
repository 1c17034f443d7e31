// Runs the browser build in headless Chromium: serves build-web/ (and the test scripts under
// /test-scripts/) on a free local port, opens the page with a script, waits for the game to end
// and for its saves to be written back, and prints one JSON line: the exit code, the game's own
// output lines, the frame figures and what the game's last picture holds.
//   node scripts/web/run-page.mjs --script tests/apps/scripts/whole_loop.txt [--profile DIR] [--shot out.png]
//        [--scene NAME --fps SECONDS [--taps "x,y,s ..."]] [--port N] [--dpr 2] [--verbose 1] [--timeout SECONDS] [--width W --height H]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const site = path.resolve(args.site || path.join(root, 'build-web'));
const timeoutMs = Number(args.timeout || 900) * 1000;
const { default: puppeteer } = await import(path.join(site, 'tools/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.txt': 'text/plain', '.png': 'image/png' };
// Only files under the site, and the one script given, are served, by their path alone.
const scriptFile = args.script ? path.resolve(args.script) : null;
const scriptUrl = scriptFile ? '/test-scripts/' + path.basename(scriptFile) : null;
function fileFor(url) {
  const clean = decodeURIComponent(new URL(url, 'http://x').pathname);
  if (scriptUrl && clean === scriptUrl) return scriptFile;
  const file = path.resolve(site, clean === '/' ? 'index.html' : clean.slice(1));
  return file.startsWith(site + path.sep) ? file : null;
}
const server = http.createServer((req, res) => {
  const file = fileFor(req.url);
  if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
// The page's saves belong to its origin, port included: a reload check gives both runs one --port.
await new Promise((ok) => server.listen(Number(args.port || 0), '127.0.0.1', ok));
const port = server.address().port;

const browser = await puppeteer.launch({
  executablePath: args.chromium || '/usr/bin/chromium',
  headless: true,
  protocolTimeout: timeoutMs + 60000,
  userDataDir: args.profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=no-user-gesture-required', `--window-size=${args.width || 1280},${args.height || 720}`],
  // A phone's screen: touches are touch events, as a finger's are.
  defaultViewport: { width: Number(args.width || 1280), height: Number(args.height || 720), hasTouch: true, isMobile: true,
                    deviceScaleFactor: Number(args.dpr || 1) },
});
const result = { ok: false, lines: [], errors: [] };
try {
  const page = await browser.newPage();
  page.on('console', (m) => {
    const text = m.text();
    if (args.verbose) process.stderr.write(`[page] ${text}\n`);
    if (text.startsWith('{')) { try { result.lines.push(JSON.parse(text)); return; } catch (e) {} }
    if (m.type() === 'error') result.errors.push(text);
    // WebGL reports a draw it refused (a texture bound where a sampler cannot read it) as a warning.
    const loaded = text.match(/Scene loaded: (\S+)/);
    if (loaded) (result.scenes = result.scenes || []).push(loaded[1]);
    if (/GL_INVALID|WebGL: INVALID/.test(text)) result.glErrors = (result.glErrors || 0) + 1;
  });
  page.on('pageerror', (e) => result.errors.push(String(e)));
  const query = new URLSearchParams();
  if (scriptUrl) query.set('script', scriptUrl);
  if (args.scene) query.set('scene', args.scene);
  query.set('screenshot', 'last.png');
  const began = Date.now();
  await page.goto(`http://127.0.0.1:${port}/?${query}`, { waitUntil: 'load' });
  if (args.fps) {
    // Frames the page shows per second while the game plays on its own (the browser's animation
    // frames, which the game's loop runs in), after a few seconds to settle.
    await page.waitForFunction('window.Module && Module.calledRun', { timeout: timeoutMs, polling: 250 });
    // --taps "x,y,s x,y,s": a finger taps the page at (x, y) s seconds after the game started.
    let clock = 0;
    for (const tap of (args.taps || '').split(/\s+/).filter(Boolean)) {
      const [x, y, at] = tap.split(',').map(Number);
      await new Promise((ok) => setTimeout(ok, Math.max(0, at - clock) * 1000));
      clock = Math.max(clock, at);
      await page.touchscreen.tap(x, y);
    }
    result.fps = await page.evaluate(async (seconds) => {
      await new Promise((ok) => setTimeout(ok, 3000));
      let frames = 0;
      const began = performance.now();
      await new Promise((ok) => {
        const tick = () => { frames++; if (performance.now() - began < seconds * 1000) requestAnimationFrame(tick); else ok(); };
        requestAnimationFrame(tick);
      });
      return frames / ((performance.now() - began) / 1000);
    }, Number(args.fps));
    if (args.shot) await page.screenshot({ path: args.shot });
    result.ok = true;
  } else {
  await page.waitForFunction('window.Module && Module.smokelineExitCode !== undefined',
                             { timeout: timeoutMs, polling: 250 });
  await page.waitForFunction('Module.smokelineSyncIdle()', { timeout: 30000, polling: 100 });
  result.seconds = (Date.now() - began) / 1000;
  result.exitCode = await page.evaluate('Module.smokelineExitCode');
  result.webgl = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    return gl ? gl.getParameter(gl.VERSION) : null;
  });
  // What the game's own capture of its last frame holds: a blank picture has one colour.
  result.picture = await page.evaluate(async () => {
    if (!FS.analyzePath('/run/last.png').exists) return null;
    const bytes = FS.readFile('/run/last.png');
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const colours = new Set();
    let sum = 0, sumSq = 0;
    for (let i = 0; i < px.length; i += 4) {
      colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      const l = 0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2];
      sum += l; sumSq += l * l;
    }
    const n = px.length / 4, mean = sum / n;
    return { width: bitmap.width, height: bitmap.height, colours: colours.size, mean,
             spread: Math.sqrt(Math.max(0, sumSq / n - mean * mean)), png: Array.from(bytes) };
  });
  if (result.picture && args.shot) {
    fs.writeFileSync(args.shot, Buffer.from(result.picture.png));
  }
  if (result.picture) delete result.picture.png;
  result.ok = result.exitCode === 0;
  }
} catch (e) {
  result.errors.push(String(e));
} finally {
  await browser.close();
  server.close();
}
console.log(JSON.stringify(result));
process.exit(result.ok ? 0 : 1);
