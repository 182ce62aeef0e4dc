// The hosting page's side: the module's settings, the loading bar, full
// screen, and the portal calls the game makes into its page.
var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  // Emscripten reports "Downloading data... (loaded/total)" while fetching.
  setStatus: function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) document.getElementById('fill').style.width = (100 * m[1] / m[2]) + '%';
    if (text) document.getElementById('message').textContent = text.replace(/\s*\(.*\)/, '…');
  },
  onAbort: function (what) {
    document.getElementById('loading').style.display = 'flex';
    document.getElementById('message').textContent = 'The game stopped: ' + what;
  },
  postRun: [function () {
    document.getElementById('loading').style.display = 'none';
    document.getElementById('fullscreen').style.display = 'block';
    window.wildkartStarted = performance.now();
  }]
};

document.getElementById('fullscreen').addEventListener('click', function () {
  var canvas = document.getElementById('canvas');
  if (document.fullscreenElement) document.exitFullscreen();
  else if (canvas.requestFullscreen) canvas.requestFullscreen();
  canvas.focus();
});

// Calls a receiver of the game by the name of its scene object and method.
function wildkartSend(objectName, method, value) {
  Module.ccall('wk_page_message', null, ['string', 'string', 'string'], [objectName, method, String(value)]);
}

// The portal's start information: who plays and whether this is a
// development page. A portal passes them in the page's address.
function getStartInfo() {
  var query = new URLSearchParams(window.location.search);
  wildkartSend('JovarraHandler', 'WebCall_is_development', query.get('is_development') || '0');
  wildkartSend('JovarraHandler', 'WebCall_user_id', query.get('user_id') || '');
  wildkartSend('JovarraHandler', 'WebCall_user_token', query.get('user_token') || '');
}
