// The page's tests in a real browser (scripts/web test): headless Chromium on the
// web build (build/web/, served by scripts/web-server), its camera a film of a
// calendar page held before it (web_camera_feed, from the desktop build).
//   - the shipped scenarios print on the page the timeline the desktop prints;
//   - the page as a phone opens it: the onboarding swiped through with a finger,
//     the page recognised in the camera's picture, the content drawn on it, the
//     panel risen, a link tapped and asked to open; after a reload the settings
//     and the video cache are still there (kept in IndexedDB);
//   - the page's server serves a run's services, offline or slow when asked;
//   - the builds see the same: recognition figures and a drawn snapshot.
// Figures (frame rate, start-up time) are printed, not judged: the machine is shared.
//
//   node tests/web/run.mjs      (the desktop build in build/default and the web build in build/web)

import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const desktop = path.join(root, 'build/default');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvane-web-tests-'));
const screenshots = process.env.ZELVANE_WEB_SCREENSHOTS || path.join(root, 'build/web-screenshots');

// The phone: a 360 × 640 point screen at three pixels a point, so the canvas is the
// 1080 × 1920 screen the scenarios are written for.
const phone = {viewport: {width: 360, height: 640}, deviceScaleFactor: 3};

// Chromium from PATH (Debian's launcher is a script around the real program).
function chromiumProgram() {
    if (process.env.ZELVANE_CHROMIUM) return process.env.ZELVANE_CHROMIUM;
    const onPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                                {encoding: 'utf8'}).trim();
    const real = '/usr/lib/chromium/chromium';
    return onPath === '/usr/bin/chromium' && fs.existsSync(real) ? real : onPath;
}

function startServer() {
    const server = spawn('python3', [path.join(root, 'scripts/web-server'), '0', '--root', path.join(root, 'build/web')],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    return new Promise((resolve, reject) => {
        server.once('exit', (code) => reject(new Error(`scripts/web-server ended (${code})`)));
        server.stdout.once('data', (data) => {
            const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
            if (address) resolve({server, address: address[0]});
            else reject(new Error(`scripts/web-server said: ${data}`));
        });
    });
}

// A timeline line as the page prints it: "   185     3.127s  picture   found ...".
function parseLine(text) {
    const match = /^\s*(\d+)\s+(\d+\.\d+)s\s+(\S+)\s+(.*)$/.exec(text);
    return match && {frame: Number(match[1]), time: Number(match[2]), kind: match[3], text: match[4]};
}

// A page and what it printed on its console, in order.
class Page {
    static async open(browser, url, settings = {}) {
        const context = await browser.newContext({...phone, ...settings});
        const page = new Page(context, await context.newPage());
        await page.page.goto(url);
        return page;
    }

    constructor(context, page) {
        this.context = context;
        this.page = page;
        this.console = [];
        this.errors = [];
        page.on('console', (message) => this.console.push(message.text()));
        page.on('pageerror', (error) => this.errors.push(error.message));
        page.addInitScript(() => {
            const heard = (name) => new Promise((resolve) => window.addEventListener(name, (event) => resolve(event.detail)));
            window.zelvane = {ready: heard('zelvane-ready'), scenario: heard('zelvane-scenario-done'), links: []};
            window.addEventListener('zelvane-open-url', (event) => window.zelvane.links.push(event.detail));
        });
    }

    events(kind, text = '') {
        return this.console.map(parseLine).filter((line) => line && line.kind === kind && line.text.includes(text));
    }

    async waitFor(kind, text, seconds = 30) {
        const until = Date.now() + seconds * 1000;
        for (;;) {
            const [found] = this.events(kind, text);
            if (found) return found;
            if (Date.now() > until) {
                const tail = this.console.slice(-15).join('\n');
                throw new Error(`no "${kind} ${text}" in ${seconds} s; the page printed last:\n${tail}`);
            }
            await this.page.waitForTimeout(100);
        }
    }

    // What the screen shows now (the app's own list of widgets, screen pixels from the bottom left).
    async widget(widgetPath) {
        const lines = await this.page.evaluate(() => {
            const text = Module._ZelvaneSnapshot();
            const json = UTF8ToString(text);
            Module._free(text);
            return JSON.parse(json);
        });
        const found = lines.find((line) => line.path === widgetPath);
        assert.ok(found, `${widgetPath} is not on the screen; it shows ${lines.map((l) => l.path).join(', ')}`);
        return found;
    }

    // A screen point (pixels, origin bottom-left) as the page's point (CSS pixels from its top left).
    async pagePoint(x, y) {
        const height = phone.viewport.height * phone.deviceScaleFactor;
        return {x: x / phone.deviceScaleFactor, y: (height - y) / phone.deviceScaleFactor};
    }

    async tap(x, y) {
        const at = await this.pagePoint(x, y);
        await this.page.mouse.click(at.x, at.y);
        await this.page.waitForTimeout(150);
    }

    async tapWidget(widgetPath) {
        const line = await this.widget(widgetPath);
        await this.tap(line.x + line.width / 2, line.y + line.height / 2);
    }

    async swipe(x1, y1, x2, y2, seconds) {
        const from = await this.pagePoint(x1, y1), to = await this.pagePoint(x2, y2);
        const steps = 12;
        await this.page.mouse.move(from.x, from.y);
        await this.page.mouse.down();
        for (let i = 1; i <= steps; ++i) {
            await this.page.mouse.move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            await this.page.waitForTimeout(seconds * 1000 / steps);
        }
        await this.page.mouse.up();
    }

    async framesDrawn() {
        return this.page.evaluate(() => [Module.zelvaneStats.frames, performance.now()]);
    }

    // The frame drawn last, as a PNG file in `file`, and its pixels.
    async frame(file) {
        const {png, pixels, width, height} = await this.page.evaluate(async () => {
            if (!Module._ZelvaneWriteFrame(newText('/tmp/frame.png'))) throw new Error('no frame was drawn');
            const bytes = FS.readFile('/tmp/frame.png');
            const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
            const canvas = new OffscreenCanvas(image.width, image.height);
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            const data = context.getImageData(0, 0, image.width, image.height).data;
            return {png: Array.from(bytes), pixels: Array.from(data), width: image.width, height: image.height};

            function newText(text) {
                const size = lengthBytesUTF8(text) + 1;
                const pointer = Module._malloc(size);
                stringToUTF8(text, pointer, size);
                return pointer;
            }
        });
        fs.writeFileSync(file, Buffer.from(png));
        return {pixels, width, height};
    }

    async close() {
        await this.context.close();
    }
}

// The mean saturation (0 to 1) of the pixels in the box of `frame` (shares of its width and height).
function saturation(frame, left, top, right, bottom) {
    let sum = 0, count = 0;
    for (let y = Math.floor(top * frame.height); y < bottom * frame.height; ++y) {
        for (let x = Math.floor(left * frame.width); x < right * frame.width; ++x) {
            const i = 4 * (y * frame.width + x);
            const r = frame.pixels[i], g = frame.pixels[i + 1], b = frame.pixels[i + 2];
            const high = Math.max(r, g, b), low = Math.min(r, g, b);
            sum += high === 0 ? 0 : (high - low) / high;
            count += 1;
        }
    }
    return sum / count;
}

// A timeline for comparing: the first line names the run's own folder and server, and the
// stack of a failing routine holds the frames each build can name (files and lines on the
// desktop, functions alone in the browser): both are left out.
function comparable(timeline) {
    return timeline.split('\n')
        .filter((line) => !line.startsWith('run: $DATA = '))
        .map((line) => line.replace(/(STACK TRACE ◂ ◂ ◂<\/b>\\n[^\\]*\\n)(.*?)(\\n\\n<b>▸ ▸ ▸ CREATION)/, '$1…$3'))
        .join('\n').trim();
}

let server, address, browser, feed;

before(async () => {
    ({server, address} = await startServer());
    feed = path.join(work, 'page.y4m');
    execFileSync(path.join(desktop, 'tests/web/web_camera_feed'),
                 [path.join(root, 'content/demo/images/embankment.png'), feed, '--grey']);
    browser = await chromium.launch({
        executablePath: chromiumProgram(),
        headless: true,
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--use-fake-device-for-media-stream',
               '--use-fake-ui-for-media-stream', `--use-file-for-fake-video-capture=${feed}`,
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--no-first-run', '--disable-quic'],
    });
    fs.mkdirSync(screenshots, {recursive: true});
});

after(async () => {
    await browser?.close();
    server?.kill();
    fs.rmSync(work, {recursive: true, force: true});
});

describe('a shipped scenario on the page', () => {
    for (const scenario of ['first-launch.scn', 'demo.scn', 'legacy.scn']) {
        it(`${scenario} prints the desktop's timeline`, async () => {
            const native = execFileSync(path.join(desktop, 'app/zelvane'),
                                        ['run', path.join(root, 'content/demo/scenarios', scenario), '--no-color'],
                                        {encoding: 'utf8'});
            const page = await Page.open(browser, `${address}?scenario=${scenario}`);
            const result = await page.page.evaluate(() => window.zelvane.scenario);
            await page.close();
            assert.equal(result.status, 0, result.text);
            assert.deepEqual(page.errors, []);
            assert.equal(comparable(page.console.join('\n')), comparable(native));
        });
    }

    it('draws the picture page as the desktop draws it', async () => {
        const folder = path.join(work, 'snapshots');
        execFileSync(path.join(desktop, 'app/zelvane'),
                     ['run', path.join(root, 'content/demo/scenarios/demo.scn'), '-q', '--snapshots', folder]);
        const page = await Page.open(browser, `${address}?scenario=demo.scn&snapshots=/tmp/snapshots`);
        await page.page.evaluate(() => window.zelvane.scenario);
        const compared = await page.page.evaluate(async (nativePng) => {
            const pixels = async (bytes) => {
                const image = await createImageBitmap(new Blob([new Uint8Array(bytes)], {type: 'image/png'}));
                const canvas = new OffscreenCanvas(image.width, image.height);
                canvas.getContext('2d').drawImage(image, 0, 0);
                return {width: image.width, height: image.height,
                        data: canvas.getContext('2d').getImageData(0, 0, image.width, image.height).data};
            };
            const web = await pixels(Array.from(FS.readFile('/tmp/snapshots/picture page.png')));
            const desktop = await pixels(nativePng);
            if (web.width !== desktop.width || web.height !== desktop.height)
                return {size: `${web.width}x${web.height} against ${desktop.width}x${desktop.height}`};
            let sum = 0, far = 0;
            for (let i = 0; i < web.data.length; i += 4) {
                for (let c = 0; c < 3; ++c) {
                    const difference = Math.abs(web.data[i + c] - desktop.data[i + c]);
                    sum += difference;
                    if (difference > 64) far += 1;
                }
            }
            const values = web.data.length / 4 * 3;
            return {mean: sum / values, far: far / values};
        }, Array.from(fs.readFileSync(path.join(folder, 'picture page.png'))));
        await page.close();
        assert.equal(compared.size, undefined, `the snapshots differ in size: ${compared.size}`);
        // Rasterisers differ at glyph and shape edges by a little; a wrong texture or shader by much more.
        assert.ok(compared.mean < 4, `mean difference ${compared.mean.toFixed(2)} of 255`);
        assert.ok(compared.far < 0.01, `${(100 * compared.far).toFixed(2)} % of the values differ by more than 64`);
        console.log(`# picture page: mean difference ${compared.mean.toFixed(2)} of 255 from the desktop's`);
    });
});

describe('the page as a phone opens it', () => {
    let page;

    before(async () => {
        page = await Page.open(browser, address);
    });

    after(async () => {
        await page?.close();
    });

    it('starts at a tap and draws its first frame soon', async () => {
        const ready = await page.page.evaluate(async () => {
            await window.zelvane.ready;
            return performance.now();
        });
        await page.page.click('#open');
        await page.page.waitForFunction(() => window.Module?.zelvaneStats?.frames > 0, null, {timeout: 30000});
        const first = await page.page.evaluate(() => Module.zelvaneStats.firstFrame);
        // The screen in device pixels; the canvas holds the frame at the app's render-buffer size.
        await page.waitFor('screen', 'render buffers at 0.5 x 0.5');
        await page.page.waitForTimeout(200);
        const {screen, canvas} = await page.page.evaluate(() => Module.zelvaneStats);
        assert.deepEqual(screen, [1080, 1920]);
        assert.deepEqual(canvas, [540, 960]);
        console.log(`# start-up: ready for the tap ${ready.toFixed(0)} ms after the page began loading, ` +
                    `first frame ${first.toFixed(0)} ms (tapped at once)`);
        await page.waitFor('scene', 'opened Loading');
    });

    it('goes through the onboarding under a finger', async () => {
        await page.waitFor('pager', 'Onboarding shown', 30);
        await page.page.waitForTimeout(500);
        await page.swipe(900, 1000, 150, 1000, 0.3);
        await page.waitFor('page', 'Onboarding on page 1');
        await page.page.waitForTimeout(800);
        await page.swipe(900, 1000, 150, 1000, 0.3);
        await page.waitFor('page', 'Onboarding on page 2');
        await page.page.waitForTimeout(800);
        await page.tapWidget('Onboarding Canvas/Onboarding/Start Button');
        await page.waitFor('setting', 'not_first_launch = 1 written');
    });

    it('recognises the page before the camera, draws its content on it and raises the panel', async () => {
        await page.waitFor('picture', 'found "Набережная на рассвете"', 30);
        await page.waitFor('placed', 'TrackableImageRoot_page-01-embankment');
        await page.waitFor('reached', 'Canvas/Bottom Panel anchoredPosition.y to 102');
        // The fragments come down, and the first shows through its dissolve (0 is whole) over the page.
        await page.waitFor('file', 'written $DATA/Video/embankment-dawn.mp4', 30);
        await page.waitFor('reached', '_DissolveAmount1 to 0', 30);
        const [framesBefore, timeBefore] = await page.framesDrawn();
        await page.page.waitForTimeout(5000);
        const [framesAfter, timeAfter] = await page.framesDrawn();
        console.log(`# frame rate with the page followed: ${((framesAfter - framesBefore) * 1000 /
                    (timeAfter - timeBefore)).toFixed(1)} fps`);
        assert.equal(page.events('removed', 'page-01-embankment').length, 0, 'the page is not lost while held');
        // The print is grey: colour where it lies is the app's content drawn over it.
        const frame = await page.frame(path.join(screenshots, 'page-followed.png'));
        const centre = saturation(frame, 0.3, 0.35, 0.7, 0.55);
        assert.ok(centre > 0.15, `the page shows no content (saturation ${centre.toFixed(3)} at its centre)`);
    });

    it('asks to open a link tapped in the panel', async () => {
        await page.tapWidget('Canvas/Bottom Panel/Main Button');
        await page.page.waitForTimeout(600);
        await page.tapWidget('Canvas/Bottom Panel/Picture Tab');
        await page.page.waitForTimeout(600);
        const title = await page.widget('Canvas/Bottom Panel/Picture Title/Picture Name');
        assert.equal(title.text, 'Набережная на рассвете');
        const opened = page.context.waitForEvent('page', {timeout: 10000});
        await page.tap(100, 978);
        await page.waitFor('url', 'opened https://example.com/calendar/embankment', 10);
        assert.deepEqual(await page.page.evaluate(() => window.zelvane.links),
                         ['https://example.com/calendar/embankment']);
        // A new tab came up; back to the app's, which a browser slows down while it is behind.
        await (await opened).close();
        await page.page.bringToFront();
        await page.frame(path.join(screenshots, 'panel-link.png'));
    });

    it('finds its settings and video cache again after a reload', async () => {
        await page.page.waitForTimeout(1500); // the data folder reaches IndexedDB after each write
        page.console.length = 0;
        await page.page.reload();
        await page.page.evaluate(() => window.zelvane.ready);
        const settings = await page.page.evaluate(() => FS.readFile('/data/settings.txt', {encoding: 'utf8'}));
        assert.match(settings, /^not_first_launch=1$/m);
        await page.page.click('#open');
        await page.waitFor('scene', 'opened Main', 30);
        await page.waitFor('picture', 'found "Набережная на рассвете"', 30);
        await page.waitFor('media', 'player started TrackableImageRoot_page-01-embankment', 30);
        assert.deepEqual(page.events('http', 'videos/embankment'), [], 'the fragments come from the cache');
        assert.deepEqual(page.errors, []);
    });
});

describe("the page's server", () => {
    // What a scenario's offline, online and slow lines ask of the page's services.
    it("serves a run's services, refuses them offline and delays them when slow", async () => {
        const run = `${address}services/0123abcd`;
        const config = `${run}/api/1.0/configurations/5c1f0b7e-3a9d-4e62-8f4b-2d7a91c6e038`;
        const control = (body) => fetch(`${run}/control`, {method: 'POST', body,
            headers: {'Content-Type': 'application/x-www-form-urlencoded'}});
        const reply = await fetch(config);
        assert.equal(reply.status, 200);
        assert.equal(reply.headers.get('cross-origin-embedder-policy'), 'require-corp');
        assert.ok('properties' in await reply.json());
        assert.equal((await fetch(`${run}/videos/../pack.yaml`)).status, 404);
        assert.equal((await control('online=0')).status, 200);
        await assert.rejects(fetch(config), 'a service offline answers nothing');
        assert.equal((await fetch(`${address}services/99/videos/embankment-dawn.mp4`)).status, 200,
                     "another run's services stay online");
        await control('online=1&delay=0.3');
        const asked = Date.now();
        assert.equal((await fetch(config)).status, 200);
        assert.ok(Date.now() - asked >= 300, 'a slow service waits before it answers');
        assert.equal((await control('delay=soon')).status, 400);
    });
});

describe('the same results in both builds', () => {
    it('recognises each demo picture down to the same size', () => {
        const pack = path.join(root, 'content/demo');
        const native = execFileSync(path.join(desktop, 'tests/web/web_recognisable_sizes'), [pack], {encoding: 'utf8'});
        const wasm = execFileSync('node', [path.join(root, 'build/web-cmake/tests/web/web_recognisable_sizes.js'), pack],
                                  {encoding: 'utf8'});
        assert.equal(wasm, native);
    });
});
