'use strict';
// The phone page around the app's program (zelvane.js): the full-screen canvas
// the program draws into, the start button whose tap the browser needs before
// it gives the camera and the sound, the rear camera in a <video> element the
// program takes its pictures from, and the fingers on the canvas handed to the
// program. `?scenario=NAME` runs a scenario of the pack instead and prints its
// timeline on the console, as `zelvane run` prints it.

const page = (() => {
    const canvas = document.getElementById('canvas');
    const start = document.getElementById('start');
    const button = document.getElementById('open');
    const note = document.getElementById('note');
    const russian = (navigator.language || '').toLowerCase().startsWith('ru');
    const words = russian
        ? {open: 'Открыть календарь', loading: 'Загрузка…', turn: 'Поверните телефон вертикально',
           noCamera: 'Камера недоступна: ', failed: 'Не удалось запустить: ', hint: 'Наведите камеру на страницу календаря.'}
        : {open: 'Open the calendar', loading: 'Loading…', turn: 'Turn the phone upright',
           noCamera: 'No camera: ', failed: 'The app could not start: ', hint: 'Point the camera at a page of the calendar.'};
    const query = new URLSearchParams(location.search);
    const scenario = query.get('scenario');

    button.textContent = words.loading;
    document.getElementById('turn').textContent = words.turn;
    note.textContent = words.hint;

    // No scrolling, no zoom, no long-press menu: the canvas is the phone's screen.
    const prevent = (event) => event.preventDefault();
    for (const name of ['touchmove', 'gesturestart', 'contextmenu', 'dblclick']) {
        document.addEventListener(name, prevent, {passive: false});
    }

    function pointer(kind) {
        return (event) => {
            event.preventDefault();
            if (kind === 0) canvas.setPointerCapture(event.pointerId);
            // In the screen's device pixels, as the program sizes the screen.
            const box = canvas.getBoundingClientRect();
            const ratio = window.devicePixelRatio || 1;
            Module._ZelvanePointer(kind, event.pointerId, (event.clientX - box.left) * ratio,
                                   (event.clientY - box.top) * ratio);
        };
    }
    function listenForFingers() {
        canvas.addEventListener('pointerdown', pointer(0));
        canvas.addEventListener('pointermove', pointer(1));
        canvas.addEventListener('pointerup', pointer(2));
        canvas.addEventListener('pointercancel', pointer(2));
    }

    // The rear camera, playing in a <video> element. Each picture it shows is copied out as RGBA
    // (VideoFrame.copyTo: the copy is the browser's, off the page's thread), one at a time, and
    // the newest copy is what the program reads (camera.pixels, counted by camera.shown).
    // Resolves once the first picture is there.
    async function startCamera() {
        const stream = await navigator.mediaDevices.getUserMedia({
            audio: false,
            video: {facingMode: {ideal: 'environment'}, width: {ideal: 640}, height: {ideal: 480}},
        });
        const video = document.createElement('video');
        video.muted = true;
        video.playsInline = true;
        video.srcObject = stream;
        await video.play();
        const camera = {video, shown: 0, pixels: null, width: 0, height: 0};
        let copying = false, spare = null;
        await new Promise((resolve) => {
            const shown = () => {
                video.requestVideoFrameCallback(shown);
                if (copying) return;
                copying = true;
                const frame = new VideoFrame(video);
                const options = {format: 'RGBA'};
                const size = frame.allocationSize(options);
                const buffer = spare && spare.byteLength === size ? spare : new Uint8Array(size);
                frame.copyTo(buffer, options).then(() => {
                    spare = camera.pixels;
                    camera.pixels = buffer;
                    camera.width = frame.displayWidth;
                    camera.height = frame.displayHeight;
                    camera.shown += 1;
                    if (camera.shown === 1) resolve();
                }).catch((error) => console.warn('A camera picture was lost:', error))
                  .finally(() => {
                      frame.close();
                      copying = false;
                  });
            };
            video.requestVideoFrameCallback(shown);
        });
        return camera;
    }

    async function startSound() {
        const context = new (window.AudioContext || window.webkitAudioContext)({latencyHint: 'interactive'});
        await context.resume();
        return {context, next: 0};
    }

    function asPhone() {
        const root = document.documentElement;
        if (!root.requestFullscreen) return;
        root.requestFullscreen({navigationUI: 'hide'})
            .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('portrait') : null)
            .catch(() => {});
    }

    async function onStart() {
        button.disabled = true;
        asPhone();
        Module.zelvaneAudio = await startSound().catch(() => null);
        let camera = 0;
        try {
            Module.zelvaneCamera = await startCamera();
            camera = 1;
        } catch (error) {
            note.textContent = words.noCamera + (error.message || error.name || error);
            console.warn('No camera:', error);
        }
        listenForFingers();
        start.style.display = 'none';
        Module._ZelvaneStartApp(camera);
    }

    function newText(text) {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = Module._malloc(size);
        stringToUTF8(text, pointer, size);
        return pointer;
    }

    // `&snapshots=FOLDER` also draws the scenario's snapshots into FOLDER of the page's file system.
    function runScenario(name) {
        start.style.display = 'none';
        const file = newText(name), snapshots = newText(query.get('snapshots') || '');
        Module._ZelvaneRunScenario(file, snapshots);
        Module._free(file);
        Module._free(snapshots);
    }

    window.addEventListener('zelvane-failed', (event) => {
        start.style.display = 'flex';
        note.textContent = words.failed + event.detail.text;
        console.error('zelvane:', event.detail.text);
    });
    window.addEventListener('zelvane-data-ready', (event) => {
        if (event.detail.text) console.warn('The data folder stays in memory only:', event.detail.text);
        if (scenario) return runScenario(scenario);
        button.textContent = words.open;
        button.disabled = false;
        window.dispatchEvent(new Event('zelvane-ready'));
    });
    button.addEventListener('click', onStart);

    return {
        onRuntimeInitialized() {
            Module._ZelvaneMountData();
        },
    };
})();

var Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onRuntimeInitialized: page.onRuntimeInitialized,
};
