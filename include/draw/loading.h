// Loading in the background and its cost: the pictures decoded a little ahead
// of their loads and the music decoded on second threads, and the seconds
// each kind of load took.
#pragma once

#include <string>
#include <vector>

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

// Name the pictures about to be loaded, with the flags their loads will give
// (-1 for the automatic ones): a second thread reads and decodes them in that
// order, a little ahead of their LoadImage, which takes the result (same
// picture, same warnings). A path named twice is decoded once.
void PrefetchPictures(const std::vector<std::string>& paths, int flags);
// Stop that thread and forget what it has not handed over.
void DropPrefetchedPictures();

// Start loading a sound file on a second thread; the next LoadSound of the
// same path and flags takes its result (same sound, same warnings).
void PrefetchSound(const std::string& path, int flags);
// Wait for a decode that PrefetchSound started and drop its result (a
// start-up that ends before it loads the sound).
void DropPrefetchedSound();
