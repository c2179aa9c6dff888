// Ogg Vorbis writer on top of libvorbisenc and libogg.
#include "encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace music {
namespace {

// An Ogg page is stored as its header bytes followed by its body bytes, so appending both in that
// order gives the page exactly as it lies in the file.
void AppendPage(const ogg_page& page, std::vector<unsigned char>& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// A decoder fed with the encoder's packets in order.
class RoundTrip {
 public:
  // Only info and comment are set up here, because Header fills them; the synthesis state and
  // block can only be built once all three header packets have filled info, so Audio does that on
  // its first call.
  RoundTrip() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  // The dsp and block structs exist only if Audio ever ran, which started_ records, so they are
  // cleared only then.
  ~RoundTrip() {
    if (started_) {
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  bool Header(ogg_packet& packet) { return vorbis_synthesis_headerin(&info_, &comment_, &packet) == 0; }
  void Audio(ogg_packet& packet, Stereo& out) {
    if (!started_) {
      vorbis_synthesis_init(&dsp_, &info_);
      vorbis_block_init(&dsp_, &block_);
      started_ = true;
    }
    // A packet that fails synthesis is skipped; the loop then takes every decoded frame that is
    // ready, and vorbis_synthesis_read marks those n frames as consumed so the next pcmout returns
    // new ones. Channels 0 and 1 are left and right, since the stream is encoded with two
    // channels.
    if (vorbis_synthesis(&block_, &packet) == 0) vorbis_synthesis_blockin(&dsp_, &block_);
    float** pcm = nullptr;
    int n;
    while ((n = vorbis_synthesis_pcmout(&dsp_, &pcm)) > 0) {
      out.l.insert(out.l.end(), pcm[0], pcm[0] + n);
      out.r.insert(out.r.end(), pcm[1], pcm[1] + n);
      vorbis_synthesis_read(&dsp_, n);
    }
  }

 private:
  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  bool started_ = false;
};

}  // namespace

bool EncodeOggVorbis(const Stereo& pcm, float quality, std::vector<unsigned char>& bytes, Stereo* decoded,
                     std::string& error) {
  vorbis_info info;
  vorbis_info_init(&info);
  // On failure only info has been initialised, so it is the only thing cleared before returning.
  if (vorbis_encode_init_vbr(&info, 2, kRate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "the Vorbis encoder rejected the stream settings";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", "tusmu");
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kOggSerial);

  bytes.clear();
  ogg_page page;
  ogg_packet packet;
  RoundTrip check;
  // The caller's buffer starts empty on each call, so decoded samples from an earlier pass are not
  // kept.
  if (decoded) *decoded = Stereo();

  // The three header packets go on pages of their own before any audio.
  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
  // If any header is rejected, decoding stops for the rest of the call (decoded becomes null) and
  // the caller's Stereo stays empty, while encoding carries on.
  if (decoded && !(check.Header(id) && check.Header(comments) && check.Header(codebooks))) decoded = nullptr;
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, bytes);

  // Each ready analysis block becomes packets through bitrate management. Each packet is decoded
  // first and then queued, and pageout writes only pages that are full.
  auto drain = [&]() {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        if (decoded) check.Audio(packet, *decoded);
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(page, bytes);
      }
    }
  };

  const size_t frames = pcm.Frames();
  const size_t chunk = 4096;
  // The input goes in 4096-frame chunks, and the last one is shorter: 10000 frames go in as 4096,
  // 4096 and 1808.
  for (size_t at = 0; at < frames; at += chunk) {
    const size_t n = std::min(chunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, int(n));
    std::copy(pcm.l.begin() + long(at), pcm.l.begin() + long(at + n), buffer[0]);
    std::copy(pcm.r.begin() + long(at), pcm.r.begin() + long(at + n), buffer[1]);
    vorbis_analysis_wrote(&dsp, int(n));
    drain();
  }
  // Writing zero frames tells the encoder the input has ended, so drain gets the final packets;
  // the flush after it writes out the last partial page.
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, bytes);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // An encode that produced no bytes at all counts as a failure.
  if (bytes.empty()) {
    error = "the Vorbis encoder produced nothing";
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
  // Truncation replaces an existing file. If opening or writing fails, write returns a failed
  // stream; the partial file is then closed and deleted so no truncated output is left behind.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
    error = "cannot write " + path;
    file.close();
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace music
