// The browser platform's JavaScript side, bundled ahead of the program: the
// clock the demo reads, the wait for the browser's next animation frame, and
// the music on Web Audio. Before it starts the demo the page sets
// Module.demoAudioContext and Module.demoMusic (a path -> the decoded
// AudioBuffer, or the reason it could not be decoded, as a string), or
// Module.demoSilent for a page without sound.
Module.demoPlatform = {
  lastSeconds: 0,
  playing: null,  // {contextStart, pageStart, heard} from the moment the music starts
  frameInterval: 1 / 60,
  lastFrame: 0,
  framesShown: 0,  // animation frames the demo drew for, for tools that measure it
  flips: 0,  // the scenes' steps so far (Flips, shown or skipped)

  // Seconds on the audio clock while the music plays, so the picture follows
  // what is heard (also in a hidden tab); before that, the page's own clock.
  // Once the music has been heard, a suspended AudioContext (the browser's,
  // the system's or a script's doing) holds the clock, and the picture waits
  // with the music. Never runs backwards.
  seconds: function () {
    var page = performance.now() / 1000;
    var t = page;
    var context = Module.demoAudioContext;
    var playing = this.playing;
    if (playing && context && context.state === 'running') {
      playing.heard = true;
      var stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
      var heard = stamp && stamp.performanceTime > 0
          ? stamp.contextTime + (page - stamp.performanceTime / 1000) : context.currentTime;
      t = playing.pageStart + (heard - playing.contextStart);
    } else if (playing && playing.heard) {
      t = this.lastSeconds;
    }
    if (t < this.lastSeconds) t = this.lastSeconds;
    this.lastSeconds = t;
    return t;
  },

  // Whether the clock is held: the music has been heard and its AudioContext
  // is suspended.
  held: function () {
    var context = Module.demoAudioContext;
    return !!(this.playing && this.playing.heard && !(context && context.state === 'running'));
  },

  // Wait for the first animation frame from which the deadline (in seconds()
  // time) is less than half a display frame away (or reached, while the clock
  // is held, so that a held clock is not moved up to the deadline): at least one frame, so the
  // browser shows what was drawn, and never a whole display frame late. The
  // frame is seen at the deadline, not before: the clock is moved up to it,
  // so that the 60 Hz schedule, which takes the time after the wait as the
  // moment of the present, does not run ahead on a display faster than 60 Hz.
  // A hidden tab has no animation frames: there the wait ends at the deadline
  // on a timer, or at once when it has passed, so the scenes keep stepping
  // with the music (the browser may hold timers back; the steps owed then
  // run together).
  waitForFrame: function (deadline) {
    var self = this;
    return new Promise(function (resolve) {
      var done = false;
      function finish() {
        if (done) return;
        done = true;
        document.removeEventListener('visibilitychange', wait);
        if (self.lastSeconds < deadline) self.lastSeconds = deadline;
        resolve();
      }
      function onFrame(time) {
        if (done) return;
        if (self.lastFrame > 0) {
          var interval = (time - self.lastFrame) / 1000;
          if (interval > 0 && interval < 0.1) self.frameInterval = 0.9 * self.frameInterval + 0.1 * interval;
        }
        self.lastFrame = time;
        if (document.hidden) {
          wait();
        } else if (self.seconds() >= deadline - (self.held() ? 0 : self.frameInterval / 2)) {
          ++self.framesShown;
          finish();
        } else {
          requestAnimationFrame(onFrame);
        }
      }
      function wait() {
        if (done) return;
        if (!document.hidden) {
          requestAnimationFrame(onFrame);
          return;
        }
        var left = deadline - self.seconds();
        if (left <= 0) finish();
        else setTimeout(wait, left * 1000);
      }
      document.addEventListener('visibilitychange', wait);
      wait();
    });
  },

  // Null when the music at this path is ready to play (or, on a silent page,
  // not wanted), or why it is not.
  musicProblem: function (path) {
    if (Module.demoSilent) return null;
    var music = Module.demoMusic && Module.demoMusic[path];
    if (!music) return 'the page did not load it';
    return typeof music === 'string' ? music : null;
  },

  // Start the music at once, at full volume; the clock follows it from now.
  play: function (path, looped) {
    var context = Module.demoAudioContext;
    var buffer = Module.demoMusic && Module.demoMusic[path];
    if (!context || !buffer || typeof buffer === 'string') return;
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = looped;
    source.connect(context.destination);
    var start = context.currentTime;
    source.start(start);
    this.seconds();
    this.playing = {contextStart: start, pageStart: this.lastSeconds, heard: false};
  },

  // Tell the page (and scripts that watch it) where the demo is.
  setState: function (name, value) {
    document.documentElement.setAttribute(name, value);
  },
};
