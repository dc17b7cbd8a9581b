// The shell's own page script, run in the top frame of every page a shell window loads, before
// the page's scripts and right after the boot globals (window.__OV_PANEL_URL and, in the main
// window, window.__OV_BOOT_LANG).
//
// Desktop bridge: the panel was written for a host frame that answers a postMessage speech
// protocol. Here the panel is the top frame, so what it posts to its parent lands on its own
// window; the bridge answers it there through the shell's native speech commands.
//
// Scope guard: when the top frame lands on the launcher's entry page of the panel's own site
// (or on a page reached from there), the window goes back to its start address, at most three
// times in 15 s so that a site that keeps sending us there cannot trap the window in a loop.
(function () {
  "use strict";

  // Filled in by the shell when it loads this text.
  var ECOSYSTEM_DOMAIN = "@ORVIK_DOMAIN@";

  // Taken now: page scripts that run later may replace these globals.
  var NativePromise = window.Promise;
  var NativeURL = window.URL;
  var NativeJSON = window.JSON;
  var dateNow = Date.now;

  function resolved(value) {
    return NativePromise.resolve(value);
  }

  // ---- desktop bridge ----------------------------------------------------------------------

  function installBridge() {
    if (window.__ORVIK_DESKTOP_BRIDGE_INSTALLED__) return;
    window.__ORVIK_DESKTOP_BRIDGE_INSTALLED__ = true;
    window.__ORVIK_DESKTOP__ = true;

    var MAX_TEXT = 400;
    var nativeTtsProbed = false;
    var nativeTtsAvailable = false;

    // The framework's page API is looked up at every call: it is installed by a script of its
    // own, and a page without it (or with a broken one) simply has no native speech.
    function invoke(cmd, args) {
      try {
        var api = window.__NATIVE__;
        if (!api) return undefined;
        var core = api.core;
        if (!core) return undefined;
        var fn = core.invoke;
        if (typeof fn !== "function") return undefined;
        return fn.call(core, cmd, args);
      } catch (e) {
        return undefined;
      }
    }

    function isPromise(value) {
      return !!value && typeof value.then === "function";
    }

    // Fire and forget: a failing speech call is not the panel's concern.
    function quietly(value) {
      if (isPromise(value)) {
        try {
          value.then(undefined, function () {});
        } catch (e) {
          // ignored
        }
      }
    }

    function isTrustedOrigin(origin) {
      if (origin === window.location.origin) return true;
      var host;
      try {
        host = new NativeURL(origin).hostname;
      } catch (e) {
        return false;
      }
      if (host === ECOSYSTEM_DOMAIN) return true;
      var suffix = "." + ECOSYSTEM_DOMAIN;
      if (host.length >= suffix.length && host.slice(host.length - suffix.length) === suffix) {
        return true;
      }
      return host === "localhost" || host === "127.0.0.1";
    }

    // The first probe asks the shell; everything after it, the pending time included, uses the
    // cached answer.
    function probeNativeTts() {
      if (nativeTtsProbed) return resolved(nativeTtsAvailable);
      nativeTtsProbed = true;
      var pending = invoke("tts_available", {});
      if (!isPromise(pending)) {
        nativeTtsAvailable = false;
        return resolved(false);
      }
      return resolved(pending).then(
        function (value) {
          nativeTtsAvailable = !!value;
          return nativeTtsAvailable;
        },
        function () {
          nativeTtsAvailable = false;
          return false;
        }
      );
    }

    function speak(data) {
      var text = typeof data.text === "string" ? data.text.slice(0, MAX_TEXT).trim() : "";
      if (!text) return;
      var lang = typeof data.lang === "string" ? data.lang : "fa-IR";
      var rate = data.rate;
      if (!(typeof rate === "number" && rate > 0 && rate <= 2)) rate = 1.0;
      probeNativeTts().then(function (available) {
        if (available) quietly(invoke("tts_speak", { text: text, lang: lang, rate: rate }));
      });
    }

    function stop() {
      if (nativeTtsAvailable) quietly(invoke("tts_stop", {}));
    }

    function ping(event) {
      var source = event.source || window;
      var targetOrigin = event.origin === "null" ? "*" : event.origin;
      probeNativeTts().then(function (available) {
        if (!available) return;
        try {
          source.postMessage({ type: "orvik.tts.pong" }, targetOrigin);
        } catch (e) {
          // The asking frame may be gone by now.
        }
      });
    }

    function onMessage(event) {
      var data = event.data;
      if (!data || typeof data !== "object") return;
      var type = data.type;
      if (typeof type !== "string" || type.indexOf("orvik.tts.") !== 0) return;
      if (!isTrustedOrigin(event.origin)) return;
      if (type === "orvik.tts.speak") speak(data);
      else if (type === "orvik.tts.stop") stop();
      else if (type === "orvik.tts.ping") ping(event);
    }

    window.addEventListener("message", function (event) {
      try {
        onMessage(event);
      } catch (e) {
        // A message we cannot read is not ours.
      }
    });
  }

  // ---- scope guard -------------------------------------------------------------------------

  // Query keys of sign-in and hand-off routes: such a page is on its way somewhere.
  var KEEP_PARAMS = ["auth", "next", "redirect", "share", "orvik_sso", "signin", "login", "ticket"];
  var BOUNCE_KEY = "orvik.scope.bounce";
  var BOUNCE_WINDOW_MS = 15000;
  var MAX_BOUNCES = 3;
  var MAX_FALLBACK_BOUNCES = 2;

  function isLauncherEntry(path) {
    return (
      path === "" || path === "/" || path === "/index.html" || path === "/index.htm" || path === "/home"
    );
  }

  // Opaque origins are never the same as one another, although they all read "null".
  function sameOrigin(a, b) {
    return a.origin !== "null" && a.origin === b.origin;
  }

  // Where to send a window that shows `here`, having come from `referrer`, when its start
  // address is `start`; "" to leave it alone. Pure: reads nothing else, changes nothing.
  function scopeTarget(start, here, referrer) {
    try {
      var startUrl, hereUrl;
      try {
        startUrl = new NativeURL(start);
        hereUrl = new NativeURL(here);
      } catch (e) {
        return "";
      }
      if (!sameOrigin(startUrl, hereUrl)) return "";
      var segment = /^\/app\/([^\/]+)/.exec(startUrl.pathname);
      if (!segment) return "";
      var ownPath = "/app/" + segment[1];
      // The browser panel may show anything.
      if (ownPath === "/app/browser") return "";
      var path = hereUrl.pathname;
      if (path === ownPath || path.indexOf(ownPath + "/") === 0) return "";
      for (var i = 0; i < KEEP_PARAMS.length; i++) {
        if (hereUrl.searchParams.has(KEEP_PARAMS[i])) return "";
      }
      if (isLauncherEntry(path)) return startUrl.href;
      if (referrer) {
        var from = null;
        try {
          from = new NativeURL(referrer);
        } catch (e) {
          from = null;
        }
        if (from && sameOrigin(from, startUrl) && isLauncherEntry(from.pathname)) {
          return startUrl.href;
        }
      }
      return "";
    } catch (e) {
      return "";
    }
  }

  // Without sessionStorage the address itself carries the count. Only the first ovb= counts,
  // and one without digits reads 0 (NaN | 0), so a later ovb= cannot raise the count.
  function bounceWithoutStorage(here, target) {
    var found = /[?&]ovb=(\d*)/.exec(here);
    var seen = found ? parseInt(found[1], 10) | 0 : 0;
    if (seen >= MAX_FALLBACK_BOUNCES) return;
    var next = new NativeURL(target);
    next.searchParams.set("ovb", String(seen + 1));
    window.location.replace(next.href);
  }

  function bounce(here, target) {
    try {
      var count = 0;
      var now = dateNow();
      var stored = window.sessionStorage.getItem(BOUNCE_KEY);
      if (stored !== null) {
        var last = NativeJSON.parse(stored);
        if (
          last &&
          typeof last === "object" &&
          typeof last.t === "number" &&
          now - last.t < BOUNCE_WINDOW_MS &&
          typeof last.n === "number"
        ) {
          count = last.n | 0;
        }
      }
      if (count >= MAX_BOUNCES) return;
      window.sessionStorage.setItem(BOUNCE_KEY, NativeJSON.stringify({ n: count + 1, t: now }));
      window.location.replace(target);
    } catch (e) {
      try {
        bounceWithoutStorage(here, target);
      } catch (e2) {
        // Give up quietly: the page goes on as if there were no guard.
      }
    }
  }

  function installGuard() {
    if (window.__OV_SCOPE_GUARD__) return;
    window.__OV_SCOPE_GUARD__ = true;
    window.__ovScopeTarget = scopeTarget;
    if (window.top !== window) return;
    var start = window.__OV_PANEL_URL;
    if (typeof start !== "string" || !start) return;
    var here = String(window.location.href);
    var referrer = "";
    try {
      referrer = String(document.referrer || "");
    } catch (e) {
      referrer = "";
    }
    var target = scopeTarget(start, here, referrer);
    if (!target) return;
    bounce(here, target);
  }

  try {
    installBridge();
  } catch (e) {
    // The guard below does not depend on the bridge.
  }
  try {
    installGuard();
  } catch (e) {
    // The guard never stands in the page's way.
  }
})();
