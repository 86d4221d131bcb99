// Runs at the start of every document of the screen page, before the page's own scripts and
// right after the simulation object window.__vornPlayer. It lets the page ask the player to run
// commands, and applies the simulated network to the page's deck fetches and reports them.
(function () {
  'use strict';

  // Messages go to the player through the relay in the player's own script world, which holds
  // the channel; the page's scripts could post the same, but only for their own document.
  var toPlayer = 'vornPlayer.toPlayer';
  var toPage = 'vornPlayer.toPage';
  function post(message) {
    try {
      window.postMessage({ vornPlayer: toPlayer, message: message }, '/');
    } catch (e) {
      // The page never sees the player's absence: its requests just stay unanswered.
    }
  }

  var replies = {};
  var lastRequest = 0;

  window.__vornPlayerReply = function (id, r) {
    var resolve = replies[id];
    delete replies[id];
    if (resolve)
      resolve(r);
  };

  window.VornNative = {
    run: function (json) {
      return new Promise(function (resolve) {
        lastRequest += 1;
        replies[lastRequest] = resolve;
        post({ kind: 'command', id: lastRequest, json: json });
      });
    }
  };

  // The player's own requests in the page (actions sent as the screen) answer through here.
  function sendAction(token, body) {
    fetch('/screen/action', {
      method: 'POST',
      credentials: 'same-origin',
      headers: { 'Content-Type': 'application/json' },
      body: body
    }).then(function (r) {
      return r.text().then(function (text) {
        post({ kind: 'action', token: token, answer: [r.status, text] });
      });
    }).catch(function () {
      post({ kind: 'action', token: token });
    });
  }

  // What the player sends, by way of the relay: replies to the page's commands and actions.
  window.addEventListener('message', function (event) {
    var data = event.data;
    if (event.source !== window || !data || data.vornPlayer !== toPage || !data.message)
      return;
    var message = data.message;
    if (message.kind === 'reply')
      window.__vornPlayerReply(message.id, message.reply);
    else if (message.kind === 'action')
      sendAction(message.token, message.body);
  });

  var keptFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    var url = typeof input === 'string' ? input : (input && input.url ? String(input.url) : '');
    if (url.indexOf('/screen/deck') < 0)
      return keptFetch(input, init);

    var simulation = window.__vornPlayer || {};
    var copy = Object.assign({}, init || {});
    var headers = new Headers(copy.headers || undefined);
    if (typeof simulation.report === 'string' && simulation.report.length > 0)
      headers.set('Vorn-Report', simulation.report);
    copy.headers = headers;

    if (simulation.offline === true) {
      post({ error: 'offline (simulated)', ms: 0 });
      return Promise.reject(new TypeError('offline (simulated)'));
    }
    var delayed = simulation.delay > 0
      ? new Promise(function (resolve) { setTimeout(resolve, simulation.delay * 1000); })
      : Promise.resolve();
    return delayed.then(function () {
      var t0 = Date.now();
      return keptFetch(input, copy).then(function (answer) {
        return answer.clone().text().then(function (text) {
          post({ status: answer.status, body: text.slice(0, 500000), ms: Date.now() - t0 });
          return answer;
        });
      }).catch(function (error) {
        post({ error: String(error), ms: Date.now() - t0 });
        throw error;
      });
    });
  };
})();
