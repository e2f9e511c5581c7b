// The processor time the browser spends on the page during a game, to hold beside the desktop
// game's (bench/start_memory_harness.sh, "processor during a game").
//
//   node bench/web_cpu_harness.mjs PAGE_DIR [SECONDS=20] [RUNS=3]
//
// Serves PAGE_DIR on 127.0.0.1, opens it in Debian's headless chromium at 1920x1080 (scale 2,
// as the desktop figure's Xvfb desktop), starts a game by clicks and plays it with a player at
// the keys (an arrow key held for 200 ms every 400 ms, a volley every 2 s), looking at the game
// every 2 s. Over SECONDS of play
// it reads the processor time of the page's renderer process and of the GPU process from
// chromium itself (SystemInfo.getProcessInfo), and prints each as a share of one core, per run
// and as the median of the runs. A game lost meanwhile is started again; the time on the title
// and options screens is left out of the measure (it is measured from a play field shown to a
// play field still shown). HARNESS_CHROMIUM_ARGS adds chromium switches (space-separated).
import {createRequire} from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {servePage} from "../tests/web/page_server.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

const [pageArg, secondsArg, runsArg] = process.argv.slice(2);
if (!pageArg) {
  console.error("usage: node bench/web_cpu_harness.mjs PAGE_DIR [SECONDS] [RUNS]");
  process.exit(2);
}
const seconds = Number(secondsArg || 20);
const runs = Number(runsArg || 3);
const kTwips = 15;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await servePage(pageArg);
const results = [];
for (let run = 0; run < runs; run++) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "drownlight-bench-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
           "--window-size=1920,1080",
           ...(process.env.HARNESS_CHROMIUM_ARGS || "").split(" ").filter(Boolean)],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1920, height: 1080});
    // Settings as the default choices write them: no first-run message.
    await page.evaluateOnNewDocument(() =>
      localStorage.setItem("drownlight/CFG.INI", " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"));
    await page.goto(server.url);
    const describe = () => page.evaluate(() =>
      typeof Module === "object" && Module.calledRun && Module.UTF8ToString
        ? JSON.parse(Module.UTF8ToString(Module._drownlight_describe())) : null);
    const shownScreen = (d, name) => d && d.screens.find((s) => s.name === name && s.shown);
    async function waitShown(name, ms = 20000) {
      const end = Date.now() + ms;
      for (;;) {
        const d = await describe();
        if (shownScreen(d, name)) return d;
        if (Date.now() > end) throw new Error(`no ${name} screen`);
        await sleep(50);
      }
    }
    async function click(d, screenName, elementName) {
      const s = shownScreen(d, screenName);
      const box = await (await page.$(`#dl-screen-${s.id}`)).boundingBox();
      const e = s.elements.find((x) => x.name === elementName);
      await page.mouse.click(box.x + (e.left + e.width / 2) * d.scale / kTwips,
                             box.y + (e.top + e.height / 2) * d.scale / kTwips);
    }
    async function startGame() {
      await click(await waitShown("UnivTS"), "UnivTS", "Begin");
      await click(await waitShown("Options"), "Options", "OKBtn");
      await waitShown("PlayFld");
      await sleep(500);
    }
    const cdp = await browser.target().createCDPSession();
    async function cpu() {
      const {processInfo} = await cdp.send("SystemInfo.getProcessInfo");
      const sum = (type) => processInfo.filter((p) => p.type === type)
        .reduce((a, p) => a + p.cpuTime, 0);
      return {renderer: sum("renderer"), gpu: sum("GPU"), at: performance.now()};
    }

    await startGame();
    const keys = ["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown"];
    let measured = 0, renderer = 0, gpu = 0, step = 0;
    let from = await cpu();
    while (measured < seconds * 1000) {
      await page.keyboard.down(keys[step % 4]);
      await sleep(200);
      await page.keyboard.up(keys[step % 4]);
      if (step % 5 === 4) await page.keyboard.press("Space");
      await sleep(200);
      step++;
      if (step % 5 !== 0) continue;  // a look at the game every 2 s
      const d = await describe();
      const now = await cpu();
      if (shownScreen(d, "PlayFld")) {
        measured += now.at - from.at;
        renderer += now.renderer - from.renderer;
        gpu += now.gpu - from.gpu;
        from = now;
      } else {
        await startGame();  // the game was lost: a new one, its start not measured
        from = await cpu();
      }
    }
    const share = (t) => 100 * t / (measured / 1000);
    results.push({renderer: share(renderer), gpu: share(gpu)});
    console.log(`run ${run + 1}: renderer ${share(renderer).toFixed(2)}%, GPU ` +
                `${share(gpu).toFixed(2)}%, together ${share(renderer + gpu).toFixed(2)}% of a ` +
                `core over ${(measured / 1000).toFixed(1)} s of play`);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}
await server.stop();
const r = median(results.map((x) => x.renderer)), g = median(results.map((x) => x.gpu));
console.log(`median of ${runs}: renderer ${r.toFixed(2)}%, GPU ${g.toFixed(2)}%, together ` +
            `${median(results.map((x) => x.renderer + x.gpu)).toFixed(2)}% of a core; ` +
            `load average ${os.loadavg().map((x) => x.toFixed(2)).join(" ")}`);
