// The page's side of the app (linked before the app's own code): the options from the
// query string, the storage kept in IndexedDB, links, the browser's Back and the restart.
var tarvikShell = (function () {
  'use strict';
  var kStorage = '/storage';
  var pendingLink = null;  // a link the browser would not open outside a tap's own handler
  var away = 0;            // history entries of ours: screens away from the menu
  var poppedByUs = 0;      // history steps we took back ourselves, not the user's Back

  // ?date=2026-03-05&start=satelite -> --date 2026-03-05 --start satelite; a key without a
  // value ("?offline") is a switch. The server is the page's own unless given.
  function argumentsFromQuery(search) {
    var args = [];
    new URLSearchParams(search).forEach(function (value, key) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  function persist() {
    FS.syncfs(false, function (err) {
      if (err) console.error('tarvik-clima: the local copy could not be kept: ' + err);
    });
  }

  // A new tab that cannot reach back into the page. null: the browser blocked it, for it
  // came outside a tap's own handler.
  function openTab(url) {
    var tab = window.open(url, '_blank');
    if (tab) tab.opener = null;
    return tab;
  }

  function openLink(url) {
    pendingLink = openTab(url) ? null : url;
  }

  // The history has one entry for each screen away from the menu, so that the browser's
  // Back is the app's Back; on the menu Back leaves the page.
  function screen(name) {
    if (name === 'Menu') {
      if (away > 0) {
        poppedByUs += away;
        history.go(-away);
        away = 0;
      }
    } else if (name !== 'inicio' && name !== 'precarga') {
      history.pushState({ tarvik: name }, '');
      away++;
    }
    window.tarvikScreen = name;
  }

  function onPopState() {
    if (poppedByUs > 0) {
      poppedByUs--;
      return;
    }
    if (away > 0) away--;
    Module._tc_back();
  }

  // A tap's end runs a frame at once, inside the browser's handler, so that a link the tap
  // opens counts as the user's doing; a link blocked before is opened here.
  function onTapEnd() {
    Module._tc_frame_now();
    if (pendingLink) openTab(pendingLink);
    pendingLink = null;
  }

  function restart() {
    location.reload();
  }

  Module.arguments = argumentsFromQuery(location.search);
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(kStorage);
    FS.mount(IDBFS, {}, kStorage);
    addRunDependency('tarvik-storage');
    FS.syncfs(true, function (err) {
      if (err) console.error('tarvik-clima: the local copy could not be read: ' + err);
      removeRunDependency('tarvik-storage');
    });
  });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    // After the app's own handlers, which SDL set up in main().
    document.addEventListener('touchend', onTapEnd);
    document.addEventListener('mouseup', onTapEnd);
    window.addEventListener('popstate', onPopState);
  });

  return { persist: persist, openLink: openLink, screen: screen, restart: restart };
})();
