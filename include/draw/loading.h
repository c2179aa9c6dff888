// Loading in the background and its cost: the music decoded on a second
// thread while the pictures load, and the seconds each kind of load took.
#pragma once

#include <string>

// Seconds spent loading so far, summed over every load (for the capture tool's
// start-up report; assign {} to start counting afresh).
struct LoadTimings {
  double imageDecode = 0;    // reading, decoding and masking pictures
  double textureUpload = 0;  // building and uploading their textures
  double musicDecode = 0;    // decoding music, on the prefetch thread where one ran
  double musicWait = 0;      // how long LoadSound held up its caller (the wait, or the whole decode)
};
LoadTimings& LoadTimes();

// What is loaded now: pictures (each with its texture, until the display
// closes) and sounds (until the audio output closes).
int LoadedPictures();
int LoadedSounds();

// Start loading a sound file on a second thread; the next LoadSound of the
// same path and flags takes its result (same sound, same warnings).
void PrefetchSound(const std::string& path, int flags);
// Wait for a decode that PrefetchSound started and drop its result (a
// start-up that ends before it loads the sound).
void DropPrefetchedSound();
