// Hoopforge: the page's screenshots for the docs
// Pictures of the page for the docs, after one press of Randomize: the card
// at a desktop's width and at a phone's (from the top of the tree):
//     node web/tests/screenshot.mjs docs/page.png docs/page-phone.png
import { launchBrowser, openPage, serveSite } from './browser.mjs';

const [desktop = 'docs/page.png', phone = 'docs/page-phone.png'] = process.argv.slice(2);
const site = await serveSite();
const browser = await launchBrowser();
try {
    for (const [file, viewport] of [[desktop, { width: 1366, height: 768 }],
        [phone, { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true }]]) {
        const opened = await openPage(browser, site.origin, '', viewport);
        await opened.page.click('#Command2');
        await opened.page.waitForFunction(() => document.getElementById('card-logo').complete);
        await opened.page.screenshot({ path: file });
        await opened.close();
    }
} finally {
    await browser.close();
    site.stop();
}
