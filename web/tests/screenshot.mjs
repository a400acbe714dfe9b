// Pictures of the page at a desktop's width and a phone's, after one press
// of Randomize, for the README (from the top of the tree):
//     node web/tests/screenshot.mjs docs/page.png PHONE.png
import { launchBrowser, serveSite } from './browser.mjs';

const [desktop = 'docs/page.png', phone = 'page-phone.png'] = process.argv.slice(2);
const { server, origin } = await serveSite();
const browser = await launchBrowser();
try {
    for (const [file, viewport] of [[desktop, { width: 1000, height: 1100 }], [phone, { width: 360, height: 780, deviceScaleFactor: 2, isMobile: true }]]) {
        const page = await browser.newPage();
        await page.setViewport(viewport);
        await page.goto(`${origin}/index.html`);
        await page.waitForSelector('html[data-ready]');
        await page.click('#Command2');
        await page.waitForFunction(() => document.querySelector('#Picture1 img').complete);
        await page.screenshot({ path: file, fullPage: true });
        await page.close();
    }
} finally {
    await browser.close();
    server.close();
}
