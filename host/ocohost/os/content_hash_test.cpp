// The content hash: independent of how the bytes are split, sensitive to every bit and to the
// length, and pinned to fixed values, since state folders and sweep shards store it.
#include "host/ocohost/os/content_hash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ocohost {
namespace {

// Hashes the text in a single Update, the reference that the split and file tests compare against.
uint64_t Of(const std::string& str) {
  ContentHash hash;
  hash.Update(str);
  return hash.Digest();
}

TEST(ContentHashTest, AnySplitOfTheSameBytesGivesTheSameValue) {
  std::string str;
  // Since 37 is odd, i * 37 + 11 modulo 256 gives 100 different bytes, so a dropped, repeated or
  // swapped byte changes the input.
  for (int i = 0; i < 100; ++i) str += static_cast<char>(i * 37 + 11);
  const uint64_t whole = Of(str);
  // Steps of 7 and 5 share no factor with 8, so the cuts fall at every offset within the hash's
  // 8-byte pending buffer. Empty pieces occur too: the first at a = 0, the middle at b = a.
  for (size_t a = 0; a <= str.size(); a += 7) {
    for (size_t b = a; b <= str.size(); b += 5) {
      ContentHash hash;
      hash.Update(str.substr(0, a));
      hash.Update(str.substr(a, b - a));
      hash.Update(str.substr(b));
      ASSERT_EQ(hash.Digest(), whole) << a << " " << b;
    }
  }
}

TEST(ContentHashTest, EveryBitAndTheLengthCount) {
  const std::string str = "2024-01-02,09:00:01,8888.TW,101.50\n";
  const uint64_t base = Of(str);
  for (size_t i = 0; i < str.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = str;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      ASSERT_NE(Of(flipped), base) << i << " " << bit;
    }
  }
  // Nothing but the length differs between these inputs if a short tail is filled up with zeros.
  EXPECT_NE(Of(std::string(3, '\0')), Of(std::string(4, '\0')));
  EXPECT_NE(Of(""), Of(std::string(1, '\0')));
}

TEST(ContentHashTest, ValuesAreFixedOnEveryTarget) {
  // A failure here means that values already stored no longer match the same bytes.
  EXPECT_EQ(HashText(Of("")), "3acb5fffd47a6f8a");
  EXPECT_EQ(HashText(Of("ocohost")), "e57a9aac70165e18");
  EXPECT_EQ(HashText(Of(std::string(1000, 'x'))), "2b2b32bfb62c3f41");
}

TEST(ContentHashTest, AFileHashesAsItsBytes) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "ocohost_content_hash_test.bin";
  std::string str(3 << 19, 'a');  // past one read piece
  str[12345] = 'b';
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before HashFile reads it.
  std::ofstream(path, std::ios::binary) << str;
  uint64_t nHash = 0, nSize = 0;
  ASSERT_TRUE(HashFile(path.string(), &nHash, &nSize));
  EXPECT_EQ(nHash, Of(str));
  EXPECT_EQ(nSize, str.size());
  std::filesystem::remove(path);
  EXPECT_FALSE(HashFile(path.string(), &nHash, &nSize));
}

}  // namespace
}  // namespace ocohost
