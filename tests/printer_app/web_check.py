#!/usr/bin/python3
"""The printer application's web interface in a real headless Chromium, driven over the DevTools
protocol on a pipe: the printer list, adding a printer through the form, the new printer's
settings page in Spanish, a printer's job history. Prints one JSON object with what it saw and
saves a screenshot of each page.

    web_check.py BASE_URL USER PASSWORD PRINTER_WITH_JOBS OUT_DIR
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, profile):
        chromium = shutil.which("chromium") or "/usr/bin/chromium"
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--remote-debugging-pipe", f"--user-data-dir={profile}",
                 "--window-size=1100,900"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # dup2 onto the same number keeps close-on-exec, which Python sets on every pipe.
        os.set_inheritable(to_browser_r, True)
        os.set_inheritable(from_browser_w, True)
        # The browser reads commands on fd 3 and answers on fd 4.
        self.proc = subprocess.Popen(
            [chromium] + flags + ["about:blank"], stdout=subprocess.DEVNULL,
            stderr=open(os.environ.get("WEB_CHECK_LOG", os.devnull), "w"),
            close_fds=False,
            preexec_fn=lambda: (os.dup2(to_browser_r, 3), os.dup2(from_browser_w, 4),
                                os.closerange(5, 256)))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.buffer = b""
        self.events = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]

    def read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                raise SystemExit("chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise SystemExit(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def page(self, method, params=None):
        return self.call(method, params, self.session)

    def wait_loaded(self, timeout=20):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            state = self.evaluate("document.readyState")
            if state == "complete":
                return
            time.sleep(0.1)
        raise SystemExit("page did not load")

    def go(self, url):
        self.page("Page.navigate", {"url": url})
        time.sleep(0.3)
        self.wait_loaded()

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def screenshot(self, path):
        data = self.page("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def main():
    base, user, password, printer, out = sys.argv[1:6]
    os.makedirs(out, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="folioprn-chromium-")
    browser = Browser(profile)
    seen = {}
    try:
        credentials = base64.b64encode(f"{user}:{password}".encode()).decode()
        browser.page("Page.enable")
        browser.page("Network.enable")
        browser.page("Network.setExtraHTTPHeaders", {"headers": {
            "Authorization": f"Basic {credentials}", "Accept-Language": "es"}})

        browser.go(base + "/")
        seen["list"] = browser.evaluate("document.body.innerText")
        browser.screenshot(os.path.join(out, "printer-list.png"))

        browser.go(base + "/addprinter")
        browser.evaluate("""(() => {
            const form = document.querySelector('form');
            form.querySelector('[name=printer_name]').value = 'Contabilidad';
            const device = form.querySelector('[name=device_uri]');
            device.value = [...device.options].find(o => o.value.startsWith('folioprn:')).value;
            device.dispatchEvent(new Event('change'));
            form.querySelector('[name=driver_name]').value = 'folioprn-csv';
            return true; })()""")
        browser.screenshot(os.path.join(out, "add-printer.png"))
        browser.evaluate("document.querySelector('form').submit()")
        time.sleep(0.5)
        browser.wait_loaded()
        seen["after_add_url"] = browser.evaluate("location.pathname")
        browser.go(base + "/")
        seen["list_after_add"] = browser.evaluate("document.body.innerText")

        browser.go(base + "/Contabilidad/printing")
        seen["settings"] = browser.evaluate("document.body.innerText")
        browser.screenshot(os.path.join(out, "printer-settings-es.png"))

        browser.go(base + f"/{printer}/jobs")
        seen["jobs"] = browser.evaluate("document.body.innerText")
        browser.screenshot(os.path.join(out, "job-history.png"))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    print(json.dumps(seen))


if __name__ == "__main__":
    main()
