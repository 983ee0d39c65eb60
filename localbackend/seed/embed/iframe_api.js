// A stand-in for the video site's player script: the same names and shape
// (YT.Player with onReady, onStateChange and onError; playVideo, pauseVideo,
// seekTo, getCurrentTime, getDuration, destroy), over this server's embed
// page, which plays a demo clip in an HTML video element. The two talk by
// messages, as the site's script and its embed page do.
(function () {
  'use strict';
  var script = document.currentScript;
  var base = script ? script.src.replace(/\/iframe_api(\?.*)?$/, '') : '';

  function Player(elementId, options) {
    options = options || {};
    var self = this;
    var target = typeof elementId === 'string' ? document.getElementById(elementId) : elementId;
    var events = options.events || {};
    var info = { currentTime: 0, duration: 0, playerState: -1 };
    var host = (options.host || base).replace(/\/$/, '');
    var vars = options.playerVars || {};
    var frame = document.createElement('iframe');
    frame.id = target.id;
    frame.width = options.width || '640';
    frame.height = options.height || '360';
    frame.setAttribute('frameborder', '0');
    frame.setAttribute('allow', 'autoplay; fullscreen');
    frame.src = host + '/embed/' + encodeURIComponent(options.videoId || '')
        + '?enablejsapi=1&autoplay=' + (vars.autoplay ? 1 : 0);
    target.parentNode.replaceChild(frame, target);

    function command(func, args) {
      if (frame.contentWindow)
        frame.contentWindow.postMessage(JSON.stringify({ event: 'command', func: func, args: args || [] }), '*');
    }
    function onMessage(message) {
      if (message.source !== frame.contentWindow)
        return;
      var data;
      try { data = JSON.parse(message.data); } catch (e) { return; }
      if (data.event === 'onReady') {
        if (events.onReady) events.onReady({ target: self });
      } else if (data.event === 'infoDelivery') {
        for (var key in data.info) info[key] = data.info[key];
      } else if (data.event === 'onStateChange') {
        info.playerState = data.info;
        if (events.onStateChange) events.onStateChange({ target: self, data: data.info });
      } else if (data.event === 'onError') {
        if (events.onError) events.onError({ target: self, data: data.info });
      }
    }
    window.addEventListener('message', onMessage);

    this.playVideo = function () { command('playVideo'); };
    this.pauseVideo = function () { command('pauseVideo'); };
    this.seekTo = function (seconds, allowSeekAhead) { command('seekTo', [seconds, allowSeekAhead]); };
    this.getCurrentTime = function () { return info.currentTime; };
    this.getDuration = function () { return info.duration; };
    this.getPlayerState = function () { return info.playerState; };
    this.getIframe = function () { return frame; };
    this.destroy = function () {
      window.removeEventListener('message', onMessage);
      if (frame.parentNode) frame.parentNode.removeChild(frame);
    };
  }

  window.YT = {
    Player: Player,
    PlayerState: { UNSTARTED: -1, ENDED: 0, PLAYING: 1, PAUSED: 2, BUFFERING: 3, CUED: 5 },
    loaded: 1
  };
  if (typeof window.onYouTubeIframeAPIReady === 'function')
    setTimeout(window.onYouTubeIframeAPIReady, 0);
})();
