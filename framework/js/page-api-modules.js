// The page API modules beside `core` and `event`: thin wrappers over the framework's core
// command sets, each call one `core.invoke("plugin:SET|CMD", args)`. Runs right after the core
// script, in the same user script, so `window.__NATIVE__.core` is already in place.
(function () {
  "use strict";

  const native = window.__NATIVE__;
  if (!native || !native.core || typeof native.core.invoke !== "function") return;

  // Taken once, so that swapping `core.invoke` later cannot redirect the modules; the mocks
  // module below is the one sanctioned way to stand in for the native side.
  const nativeInvoke = native.core.invoke;
  let mockHandler = null;

  function invoke(cmd, args) {
    if (mockHandler !== null) {
      try {
        return Promise.resolve(mockHandler(cmd, args === undefined ? {} : args));
      } catch (error) {
        return Promise.reject(error);
      }
    }
    return nativeInvoke(cmd, args === undefined ? {} : args);
  }

  function plugin(set, cmd, args) {
    return invoke("plugin:" + set + "|" + cmd, args);
  }

  function camelCase(name) {
    return name.replace(/_([a-z])/g, function (_, letter) {
      return letter.toUpperCase();
    });
  }

  // One function per command, named in camelCase, taking the command's argument object.
  function commandTable(set, names) {
    const table = {};
    for (const name of names) {
      table[camelCase(name)] = function (args) {
        return plugin(set, name, args);
      };
    }
    return table;
  }

  function define(name, module) {
    Object.defineProperty(native, name, {
      value: Object.freeze(module),
      enumerable: true,
      writable: false,
      configurable: false,
    });
  }

  // ---- dpi -------------------------------------------------------------------------------

  class LogicalSize {
    constructor(width, height) {
      this.type = "Logical";
      this.width = width;
      this.height = height;
    }
    toPhysical(scaleFactor) {
      return new PhysicalSize(Math.round(this.width * scaleFactor),
                              Math.round(this.height * scaleFactor));
    }
  }

  class PhysicalSize {
    constructor(width, height) {
      this.type = "Physical";
      this.width = width;
      this.height = height;
    }
    toLogical(scaleFactor) {
      return new LogicalSize(this.width / scaleFactor, this.height / scaleFactor);
    }
  }

  class LogicalPosition {
    constructor(x, y) {
      this.type = "Logical";
      this.x = x;
      this.y = y;
    }
    toPhysical(scaleFactor) {
      return new PhysicalPosition(Math.round(this.x * scaleFactor),
                                  Math.round(this.y * scaleFactor));
    }
  }

  class PhysicalPosition {
    constructor(x, y) {
      this.type = "Physical";
      this.x = x;
      this.y = y;
    }
    toLogical(scaleFactor) {
      return new LogicalPosition(this.x / scaleFactor, this.y / scaleFactor);
    }
  }

  const toSize = (value) => new PhysicalSize(value.width, value.height);
  const toPosition = (value) => new PhysicalPosition(value.x, value.y);

  function toMonitor(value) {
    if (value === null || value === undefined) return null;
    return {
      name: value.name,
      scaleFactor: value.scaleFactor,
      position: toPosition(value.position),
      size: toSize(value.size),
      workArea: { position: toPosition(value.workArea.position),
                  size: toSize(value.workArea.size) },
    };
  }

  define("dpi", { LogicalSize, PhysicalSize, LogicalPosition, PhysicalPosition });

  // ---- mocks -----------------------------------------------------------------------------

  // Lets a page's own tests answer the modules' commands without a native side.
  let mockedWindows = null;
  define("mocks", {
    mockIPC(handler) {
      if (typeof handler !== "function") throw new TypeError("mockIPC needs a function");
      mockHandler = handler;
    },
    mockWindows(current, ...others) {
      mockedWindows = { current: String(current), all: [String(current), ...others.map(String)] };
    },
    clearMocks() {
      mockHandler = null;
      mockedWindows = null;
    },
  });

  // ---- app -------------------------------------------------------------------------------

  define("app", {
    getName: () => plugin("app", "name"),
    getVersion: () => plugin("app", "version"),
    getIdentifier: () => plugin("app", "identifier"),
    getFrameworkVersion: () => plugin("app", "framework_version"),
    getBundleType: () => plugin("app", "bundle_type"),
    supportsMultipleWindows: () => plugin("app", "supports_multiple_windows"),
    // Resolves to a function that removes the listener again.
    async registerListener(event, handler) {
      const unlisten = await native.event.listen(event, handler);
      const id = await plugin("app", "register_listener", { event });
      return async function () {
        await unlisten();
        await plugin("app", "remove_listener", { event, id });
      };
    },
  });

  // ---- path ------------------------------------------------------------------------------

  const BaseDirectory = Object.freeze({
    Audio: "audio", Cache: "cache", Config: "config", Data: "data", LocalData: "localData",
    Document: "document", Download: "download", Picture: "picture", Public: "public",
    Video: "video", Resource: "resource", Temp: "temp", AppConfig: "appConfig",
    AppData: "appData", AppLocalData: "appLocalData", AppCache: "appCache", AppLog: "appLog",
    Desktop: "desktop", Executable: "executable", Font: "font", Home: "home",
    Runtime: "runtime", Template: "template",
  });

  const pathModule = {
    BaseDirectory,
    sep: "/",
    delimiter: ":",
    resolveDirectory: (directory, path) =>
      plugin("path", "resolve_directory", path === undefined ? { directory }
                                                             : { directory, path }),
    resolve: (...paths) => plugin("path", "resolve", { paths }),
    normalize: (path) => plugin("path", "normalize", { path }),
    join: (...paths) => plugin("path", "join", { paths }),
    dirname: (path) => plugin("path", "dirname", { path }),
    extname: (path) => plugin("path", "extname", { path }),
    basename: (path, ext) =>
      plugin("path", "basename", ext === undefined ? { path } : { path, ext }),
    isAbsolute: (path) => plugin("path", "is_absolute", { path }),
  };
  // homeDir(), appConfigDir()...: one per directory.
  for (const [key, directory] of Object.entries(BaseDirectory)) {
    pathModule[key.charAt(0).toLowerCase() + key.slice(1) + "Dir"] = () =>
      pathModule.resolveDirectory(directory);
  }
  define("path", pathModule);

  // ---- window ----------------------------------------------------------------------------

  // `label` undefined stands for the calling window.
  class Window {
    constructor(label) {
      this.label = label;
    }
    static getByLabel(label) {
      return plugin("window", "get_all_windows").then((labels) =>
        labels.includes(label) ? new this(label) : null);
    }
    _get(cmd) {
      return plugin("window", cmd, this.label === undefined ? {} : { label: this.label });
    }
    scaleFactor() { return this._get("scale_factor"); }
    innerPosition() { return this._get("inner_position").then(toPosition); }
    outerPosition() { return this._get("outer_position").then(toPosition); }
    innerSize() { return this._get("inner_size").then(toSize); }
    outerSize() { return this._get("outer_size").then(toSize); }
    isFullscreen() { return this._get("is_fullscreen"); }
    isMinimized() { return this._get("is_minimized"); }
    isMaximized() { return this._get("is_maximized"); }
    isFocused() { return this._get("is_focused"); }
    isDecorated() { return this._get("is_decorated"); }
    isResizable() { return this._get("is_resizable"); }
    isMaximizable() { return this._get("is_maximizable"); }
    isMinimizable() { return this._get("is_minimizable"); }
    isClosable() { return this._get("is_closable"); }
    isVisible() { return this._get("is_visible"); }
    isEnabled() { return this._get("is_enabled"); }
    isAlwaysOnTop() { return this._get("is_always_on_top"); }
    title() { return this._get("title"); }
    theme() { return this._get("theme"); }
    activityName() { return this._get("activity_name"); }
    sceneIdentifier() { return this._get("scene_identifier"); }
    currentMonitor() { return this._get("current_monitor").then(toMonitor); }
    toggleMaximize() { return this._get("internal_toggle_maximize"); }
  }

  function windowLabels() {
    if (mockedWindows !== null) return Promise.resolve(mockedWindows.all.slice());
    return plugin("window", "get_all_windows");
  }

  define("window", {
    Window,
    getCurrentWindow: () => new Window(mockedWindows === null ? undefined : mockedWindows.current),
    getAllWindows: () => windowLabels().then((labels) => labels.map((l) => new Window(l))),
    currentMonitor: () => plugin("window", "current_monitor").then(toMonitor),
    primaryMonitor: () => plugin("window", "primary_monitor").then(toMonitor),
    monitorFromPoint: (x, y) => plugin("window", "monitor_from_point", { x, y }).then(toMonitor),
    availableMonitors: () =>
      plugin("window", "available_monitors").then((list) => list.map(toMonitor)),
    cursorPosition: () => plugin("window", "cursor_position").then(toPosition),
  });

  // ---- webview ---------------------------------------------------------------------------

  function webviewCommand(label, cmd) {
    return plugin("webview", cmd, label === undefined ? {} : { label });
  }

  class Webview {
    constructor(label, windowLabel) {
      this.label = label;
      this.windowLabel = windowLabel;
    }
    position() { return webviewCommand(this.label, "webview_position").then(toPosition); }
    size() { return webviewCommand(this.label, "webview_size").then(toSize); }
    toggleDevtools() { return webviewCommand(this.label, "internal_toggle_devtools"); }
  }

  const allWebviews = () => plugin("webview", "get_all_webviews");

  define("webview", {
    Webview,
    getCurrentWebview: () => new Webview(),
    getAllWebviews: () =>
      allWebviews().then((list) => list.map((w) => new Webview(w.label, w.windowLabel))),
  });

  // ---- webviewWindow ---------------------------------------------------------------------

  // A window and the one web view it holds, under one label.
  class WebviewWindow extends Window {
    position() { return webviewCommand(this.label, "webview_position").then(toPosition); }
    size() { return webviewCommand(this.label, "webview_size").then(toSize); }
    toggleDevtools() { return webviewCommand(this.label, "internal_toggle_devtools"); }
  }

  define("webviewWindow", {
    WebviewWindow,
    getCurrentWebviewWindow: () =>
      new WebviewWindow(mockedWindows === null ? undefined : mockedWindows.current),
    getAllWebviewWindows: () =>
      allWebviews().then((list) =>
        list.filter((w) => w.label === w.windowLabel).map((w) => new WebviewWindow(w.label))),
  });

  // ---- image -----------------------------------------------------------------------------

  const toBytes = (data) => Array.from(data instanceof ArrayBuffer ? new Uint8Array(data) : data);

  // A native image held by the app until `close()`.
  class Image {
    constructor(rid) {
      this.rid = rid;
    }
    static new(rgba, width, height) {
      return plugin("image", "new", { rgba: toBytes(rgba), width, height })
        .then((rid) => new Image(rid));
    }
    static fromBytes(bytes) {
      return plugin("image", "from_bytes", { bytes: toBytes(bytes) }).then((rid) => new Image(rid));
    }
    static fromPath(path) {
      return plugin("image", "from_path", { path }).then((rid) => new Image(rid));
    }
    rgba() {
      return plugin("image", "rgba", { rid: this.rid }).then((bytes) => new Uint8Array(bytes));
    }
    size() {
      return plugin("image", "size", { rid: this.rid });
    }
    close() {
      return plugin("resources", "close", { rid: this.rid });
    }
  }

  define("image", { Image });

  // ---- menu ------------------------------------------------------------------------------

  // Handlers given with `action`, by item id; one listener of the menu event serves them all.
  const menuHandlers = new Map();
  let menuListening = null;

  function listenForMenuEvents() {
    if (menuListening === null) {
      menuListening = native.event.listen("fw://menu-event", (event) => {
        const handler = menuHandlers.get(event.payload);
        if (handler) handler(event.payload);
      });
    }
    return menuListening;
  }

  // Options as the command takes them: handlers stay here, items and icons go by resource id.
  // Nested options carry their own `kind`.
  function menuOptions(options) {
    const plain = {};
    for (const [key, value] of Object.entries(options || {})) {
      if (key === "action") continue;
      if (key === "items") plain.items = value.map(menuChild);
      else if (key === "icon" && value instanceof Image) plain.icon = value.rid;
      else plain[key] = value;
    }
    return plain;
  }

  const menuChild = (item) => (item instanceof MenuItemBase ? item.rid : menuOptions(item));

  const hasAction = (options) => !!options && typeof options.action === "function";

  async function makeMenuNode(Kind, kind, options) {
    if (hasAction(options) || hasNestedActions(options)) await listenForMenuEvents();
    const made = await plugin("menu", "new", { kind, options: menuOptions(options) });
    if (hasAction(options)) menuHandlers.set(made.id, options.action);
    await registerNestedActions(made, options);
    return new Kind(made.rid, made.id);
  }

  function hasNestedActions(options) {
    return !!options && Array.isArray(options.items) && options.items.some((item) =>
      !(item instanceof MenuItemBase) && (hasAction(item) || hasNestedActions(item)));
  }

  // Nested options made their items on the native side; their handlers are found by position.
  async function registerNestedActions(made, options) {
    if (!hasNestedActions(options)) return;
    const children = await plugin("menu", "items", { rid: made.rid });
    for (let i = 0; i < options.items.length && i < children.length; i++) {
      const item = options.items[i];
      if (item instanceof MenuItemBase || !item) continue;
      if (hasAction(item)) menuHandlers.set(children[i].id, item.action);
      await registerNestedActions(children[i], item);
    }
  }

  function wrapMenuNode(made) {
    if (made === null || made === undefined) return null;
    const Kind = {
      Menu, Submenu, MenuItem, Check: CheckMenuItem, Icon: IconMenuItem,
      Predefined: PredefinedMenuItem,
    }[made.kind] || MenuItem;
    return new Kind(made.rid, made.id);
  }

  const ridsOf = (items) => (Array.isArray(items) ? items : [items]).map((item) =>
    item instanceof MenuItemBase ? item.rid : item);

  // Every menu and item holds its resource id and its item id.
  class MenuItemBase {
    constructor(rid, id) {
      this.rid = rid;
      this.id = id;
    }
    close() {
      menuHandlers.delete(this.id);
      return plugin("resources", "close", { rid: this.rid });
    }
  }

  // What menus and submenus share: their items.
  const containerMethods = {
    append(items) { return plugin("menu", "append", { rid: this.rid, items: ridsOf(items) }); },
    prepend(items) { return plugin("menu", "prepend", { rid: this.rid, items: ridsOf(items) }); },
    insert(items, position) {
      return plugin("menu", "insert", { rid: this.rid, items: ridsOf(items), position });
    },
    remove(item) { return plugin("menu", "remove", { rid: this.rid, item: ridsOf(item)[0] }); },
    removeAt(position) {
      return plugin("menu", "remove_at", { rid: this.rid, position }).then(wrapMenuNode);
    },
    items() { return plugin("menu", "items", { rid: this.rid }).then((list) => list.map(wrapMenuNode)); },
    get(id) { return plugin("menu", "get", { rid: this.rid, id }).then(wrapMenuNode); },
    // `at`: {x, y} in logical pixels of the web view; `window`: a window label.
    popup(at, window) {
      const args = { rid: this.rid };
      if (at !== undefined && at !== null) args.at = { x: at.x, y: at.y };
      if (window !== undefined && window !== null) args.label = typeof window === "string" ? window : window.label;
      return plugin("menu", "popup", args);
    },
  };

  // What every item with a text shares.
  const textMethods = {
    text() { return plugin("menu", "text", { rid: this.rid }); },
    setText(text) { return plugin("menu", "set_text", { rid: this.rid, text }); },
    isEnabled() { return plugin("menu", "is_enabled", { rid: this.rid }); },
    setEnabled(enabled) { return plugin("menu", "set_enabled", { rid: this.rid, enabled }); },
  };

  const acceleratorMethods = {
    setAccelerator(accelerator) {
      return plugin("menu", "set_accelerator", { rid: this.rid, accelerator: accelerator === undefined ? null : accelerator });
    },
  };

  class Menu extends MenuItemBase {
    static new(options) { return makeMenuNode(Menu, "Menu", options); }
    static default() {
      return plugin("menu", "create_default").then((made) => new Menu(made.rid, made.id));
    }
    // Both answer the menu shown before, or null.
    setAsWindowMenu(window) {
      const args = { rid: this.rid };
      if (window !== undefined && window !== null) args.label = typeof window === "string" ? window : window.label;
      return plugin("menu", "set_as_window_menu", args).then(wrapMenuNode);
    }
    setAsAppMenu() { return plugin("menu", "set_as_app_menu", { rid: this.rid }).then(wrapMenuNode); }
  }
  Object.assign(Menu.prototype, containerMethods);

  class Submenu extends MenuItemBase {
    static new(options) { return makeMenuNode(Submenu, "Submenu", options); }
    setAsWindowsMenuForNSApp() {
      return plugin("menu", "set_as_windows_menu_for_nsapp", { rid: this.rid });
    }
    setAsHelpMenuForNSApp() { return plugin("menu", "set_as_help_menu_for_nsapp", { rid: this.rid }); }
  }
  Object.assign(Submenu.prototype, containerMethods, textMethods);

  class MenuItem extends MenuItemBase {
    static new(options) { return makeMenuNode(MenuItem, "MenuItem", options); }
  }
  Object.assign(MenuItem.prototype, textMethods, acceleratorMethods);

  class CheckMenuItem extends MenuItemBase {
    static new(options) { return makeMenuNode(CheckMenuItem, "Check", options); }
    isChecked() { return plugin("menu", "is_checked", { rid: this.rid }); }
    setChecked(checked) { return plugin("menu", "set_checked", { rid: this.rid, checked }); }
  }
  Object.assign(CheckMenuItem.prototype, textMethods, acceleratorMethods);

  class IconMenuItem extends MenuItemBase {
    static new(options) { return makeMenuNode(IconMenuItem, "Icon", options); }
    // An Image, an image resource id, {rgba, width, height}, or null for none.
    setIcon(icon) {
      return plugin("menu", "set_icon", { rid: this.rid, icon: icon instanceof Image ? icon.rid : (icon === undefined ? null : icon) });
    }
  }
  Object.assign(IconMenuItem.prototype, textMethods, acceleratorMethods);

  class PredefinedMenuItem extends MenuItemBase {
    // `item`: "Separator", "Copy", "Cut", "Paste", "SelectAll", "Undo", "Redo", "Minimize",
    // "Maximize", "Fullscreen", "Hide", "CloseWindow", "Quit" or "About".
    static new(options) { return makeMenuNode(PredefinedMenuItem, "Predefined", options); }
  }
  Object.assign(PredefinedMenuItem.prototype, textMethods);

  define("menu", { Menu, Submenu, MenuItem, CheckMenuItem, IconMenuItem, PredefinedMenuItem });

  // ---- tray ------------------------------------------------------------------------------

  define("tray", commandTable("tray", [
    "new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
    "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_icon_with_as_template",
    "set_show_menu_on_left_click",
  ]));
})();
