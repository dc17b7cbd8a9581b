// The page side of the framework: the global `__NATIVE__` with `core` (invoke) and `event`.
// Runs at document start in the top frame only. The invoke key stays inside this closure; the
// functions it needs are taken before any page script can replace them.
(function () {
  "use strict";

  if (Object.prototype.hasOwnProperty.call(window, "__NATIVE__")) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.fwipc;
  if (!channel) return;

  const post = channel.postMessage.bind(channel);
  const stringify = JSON.stringify;
  // Leads every request text, so that the native side can refuse a text without it before
  // reading the rest. Joined to the text by concatenation only: no object that holds it is
  // ever handed to something a page can hook (a toJSON on Object.prototype, a getter, a
  // replacer, a patched String.prototype).
  const KEY = __FW_INVOKE_KEY__;
  const parse = JSON.parse;
  const defineProperty = Object.defineProperty;
  const freeze = Object.freeze;
  const mapGet = Map.prototype.get;
  const mapSet = Map.prototype.set;
  const mapDelete = Map.prototype.delete;
  const then = Promise.prototype.then;
  const PromiseCtor = Promise;

  function errorText(error) {
    if (typeof error === "string") return error;
    if (error && typeof error.message === "string") return error.message;
    return String(error);
  }

  // `"name":value` or nothing when the value has no JSON form, as a property would be left out.
  function field(name, value) {
    const json = stringify(value);
    return json === undefined ? "" : '"' + name + '":' + json;
  }

  // Resolves with the command's JSON answer; rejects with its error text as a plain string.
  function invoke(cmd, args) {
    let text;
    try {
      const command = field("cmd", cmd);
      const named = field("args", args === undefined ? {} : args);
      text = KEY + "{" + command + (command && named ? "," : "") + named + "}";
    } catch (error) {
      return PromiseCtor.reject(errorText(error));
    }
    let sent;
    try {
      sent = post(text);
    } catch (error) {
      return PromiseCtor.reject(errorText(error));
    }
    return then.call(
      sent,
      function (reply) {
        let answer;
        try {
          answer = parse(reply);
        } catch (error) {
          throw "invalid reply from the native side";
        }
        if (answer !== null && typeof answer === "object" && "err" in answer) throw answer.err;
        return answer === null || typeof answer !== "object" ? null : answer.ok;
      },
      function (error) {
        throw errorText(error);
      }
    );
  }

  // Page listeners: id -> { event, handler }. The native side keeps only ids and names.
  const listeners = new Map();
  let nextId = 1;

  function unlisten(event, id) {
    mapDelete.call(listeners, id);
    return invoke("plugin:event|unlisten", { event: event, eventId: id });
  }

  function listen(event, handler) {
    if (typeof handler !== "function") return PromiseCtor.reject("listen: handler must be a function");
    const id = nextId++;
    mapSet.call(listeners, id, { event: event, handler: handler });
    return then.call(
      invoke("plugin:event|listen", { event: event, handler: id }),
      function () {
        return function () {
          return unlisten(event, id);
        };
      },
      function (error) {
        mapDelete.call(listeners, id);
        throw error;
      }
    );
  }

  function emit(event, payload) {
    return then.call(invoke("plugin:event|emit", { event: event, payload: payload }), function () {});
  }

  function emitTo(target, event, payload) {
    return then.call(
      invoke("plugin:event|emit_to", { target: target, event: event, payload: payload }),
      function () {}
    );
  }

  // Called by the native side with the ids that listen for `event` in this document.
  function dispatch(event, payload, ids) {
    for (let i = 0; i < ids.length; i++) {
      const entry = mapGet.call(listeners, ids[i]);
      if (!entry || entry.event !== event) continue;
      try {
        entry.handler({ event: event, id: ids[i], payload: payload });
      } catch (error) {
        console.error(error);
      }
    }
  }

  const native = {};
  const fixed = { writable: false, configurable: false, enumerable: true };
  defineProperty(native, "core", Object.assign({ value: freeze({ invoke: invoke }) }, fixed));
  defineProperty(
    native,
    "event",
    Object.assign(
      { value: freeze({ listen: listen, unlisten: unlisten, emit: emit, emitTo: emitTo }) },
      fixed
    )
  );
  defineProperty(window, "__NATIVE__", { value: native, writable: false, configurable: false });
  defineProperty(window, "__NATIVE_EVENT__", {
    value: dispatch,
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
