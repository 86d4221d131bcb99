// Runs in a script world of its own at the start of every document of the screen page, beside
// the page bridge in the page's world. It alone holds the web channel to the player, out of
// reach of the page's scripts, and passes messages between the channel and the bridge only while
// its own document has an origin the player trusts. It reads `location` from this world, which
// the page's scripts cannot change.
(function () {
  'use strict';

  var toPlayer = 'vornPlayer.toPlayer';
  var toPage = 'vornPlayer.toPage';
  // The player's object on the channel, which connects asynchronously: what the bridge posts
  // before then waits here, in order.
  var player = null;
  var queued = [];
  var refused = false;

  // The player keeps the list of trusted origins on its object, as data, and updates it there.
  function trusted() {
    return player !== null && Array.isArray(player.origins) && player.origins.indexOf(location.origin) >= 0;
  }

  function forward(message) {
    if (trusted()) {
      player.post(message);
    } else if (!refused) {
      refused = true;
      player.refuse(location.origin);
    }
  }

  // Only the bridge of this very document posts here: not a frame inside it, nor another window.
  window.addEventListener('message', function (event) {
    var data = event.data;
    if (event.source !== window || !data || data.vornPlayer !== toPlayer)
      return;
    if (player)
      forward(data.message);
    else
      queued.push(data.message);
  });

  try {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      player = channel.objects.vornPlayer;
      queued.splice(0).forEach(forward);
    });
  } catch (e) {
  }

  // The player's way into the page, given one message as JSON text; true when the message went
  // to this document's bridge. It goes only to a document of this origin: should the document be
  // replaced before it arrives, the browser drops it.
  window.__vornRelay = function (json) {
    if (!trusted())
      return false;
    window.postMessage({ vornPlayer: toPage, message: JSON.parse(json) }, location.origin);
    return true;
  };
})();
