// Test support: an OGG Vorbis writer on libvorbisenc.
#include "support/ogg.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace {

void WritePages(ogg_stream_state& stream, std::FILE* file, bool flush) {
  ogg_page page;
  // Flushing forces out every buffered packet, even onto a part-filled page; pageout returns only
  // pages that are full.
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    std::fwrite(page.header, 1, size_t(page.header_len), file);
    std::fwrite(page.body, 1, size_t(page.body_len), file);
  }
}

}  // namespace

void WriteOgg(const std::string& path, int rate, int channels, long frames,
              const std::function<float(long i, int c)>& signal, int serial) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // The headers are flushed before any audio goes in, so audio starts on a page of its own;
  // WithDeclaredRate expects the first page to hold the identification header alone.
  WritePages(stream, file, true);

  const long chunk = 1024;
  auto drain = [&] {
    // Each ready block is analysed and passed through bitrate management, and its packets are
    // paged out as pages fill.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        WritePages(stream, file, false);
      }
    }
  };
  for (long done = 0; done < frames; done += chunk) {
    // The last chunk is whatever remains: 2500 frames go in as 1024, 1024 and 452.
    long n = std::min(chunk, frames - done);
    float** buffer = vorbis_analysis_buffer(&dsp, int(n));
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = signal(done + i, c);
    vorbis_analysis_wrote(&dsp, int(n));
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  drain();
  // The final flush writes the part-filled last page.
  WritePages(stream, file, true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  std::fclose(file);
}

Bytes WithDeclaredRate(Bytes ogg, unsigned rate) {
  // The first page holds only the identification header: 27 bytes of page
  // header, one lacing value, then the packet with the rate at its 12th byte.
  const size_t body = 28, at = body + 12;
  // Byte 5 equal to 2 marks the stream's first page, byte 26 says it has one lacing segment, and
  // packet type 1 is the identification header. 30 bytes is that header's length.
  if (ogg.size() < body + 30 || ogg[5] != 2 || ogg[26] != 1 || ogg[body] != 1) {
    ADD_FAILURE() << "not the first page of a Vorbis stream";
    return ogg;
  }
  // The rate is written little-endian: 22050 (0x5622) becomes 22 56 00 00.
  for (int i = 0; i < 4; ++i) ogg[at + size_t(i)] = (unsigned char)(rate >> (8 * i));
  // The body length is the page's single lacing value. checksum_set recomputes the CRC over the
  // header and the body.
  ogg_page page{ogg.data(), long(body), ogg.data() + body, long(ogg[27])};
  ogg_page_checksum_set(&page);
  return ogg;
}
