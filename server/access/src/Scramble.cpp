/*
 * Turns a text into a string of ideographs and back: the bytes become Base64, and each Base64
 * character is combined by exclusive-or with the table entry of its position. The same operation
 * undoes it, so both directions share KeyAt and must count positions alike, from 1. Reading back
 * is strict: a wrong character, length or padding, or a result that is not UTF-8, counts as a
 * failure.
 */
#include "zelq/access/Scramble.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

#include "zelq/base/UTF8.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {

namespace {

// Every low half has a high byte in 0x4E..0x9E and a low byte below 0x80, so that a Base64
// character exclusive-or its entry always lands on a CJK ideograph: never a control
// character, a surrogate or a character that the control file gives a meaning.
constexpr std::array<std::uint32_t, 200> kScrambleKey = {
    0x7EE16617, 0x9E5A891B, 0x86426B5F, 0x40A8664C, 0x162C6A1B, 0x79FD7C7F, 0xDD635610, 0x4B3B8011, 0x6E21976E,
    0x6AE4735C, 0xC0405C31, 0x06BE5F35, 0xCC30991C, 0x01369221, 0xD640837A, 0xD3BC5355, 0xF4D47C18, 0xF45D8F40,
    0x1251792C, 0xD87A8846, 0x5BFB6739, 0xEB22620D, 0xEDDB7E1D, 0x268B9900, 0x6DEE6521, 0x01FD6A46, 0x11DE6E25,
    0x07FE9B4F, 0x81498353, 0xE2EC9465, 0xF6E27F48, 0xEEF19D7A, 0x20C69B37, 0x74095B1C, 0x2AFB5E2E, 0x04BA9341,
    0x0D958032, 0x2480502E, 0x6301892A, 0xA4E47160, 0x88EE564A, 0x14917951, 0xC3CA9051, 0x9CAB9C3C, 0x61865E7C,
    0x3FF88F4B, 0x66CC8A4B, 0x08A8954E, 0x1E60794A, 0xEBEC6D6F, 0x4B178138, 0xFB2C5F3F, 0xCB31656B, 0xDD3D8545,
    0x3ADC5908, 0x034F9856, 0xD54C5238, 0xA9E2685C, 0x7A3B5956, 0x55F35653, 0xCBC16401, 0xF53A905E, 0x05FA8244,
    0x20039C44, 0x6A83986E, 0x2595823E, 0xFC645771, 0xFDF77A00, 0xE0367A45, 0xCFCD6A41, 0xD6818C45, 0x3424694B,
    0x29D98744, 0xAC0D677F, 0x81916079, 0x3BE87F3D, 0xCFC98333, 0x36D6574C, 0x54A67708, 0xB5349722, 0x56E3975F,
    0x2619566E, 0xDCC07E3F, 0x303B5952, 0xAA2F7E05, 0x5EFF7C35, 0x942C840E, 0xFC0C8C15, 0x485D7F27, 0x72F37477,
    0x1C635D41, 0x5DB2790D, 0x3772515B, 0x602D8109, 0x04939B5C, 0xFBA16311, 0x52C85124, 0x27727944, 0xFD127A70,
    0x5A106E2F, 0x4DD8782D, 0x35D69C0B, 0xDA007C62, 0x6B04906A, 0x94557F46, 0x5426732B, 0x8B69736B, 0x63BB6573,
    0xA3585779, 0x32FE684C, 0x49A3833A, 0xB7835206, 0x67CC7137, 0xF5D75B35, 0x88BF9231, 0x7AC5994E, 0xA7D25367,
    0x06298A3D, 0x7EB27778, 0x21C49A68, 0x450B831A, 0x0AF04E1C, 0xEA996B20, 0x6037961A, 0x81684E00, 0x7FBF681F,
    0x0BB46C1E, 0xE9DA507D, 0x41379B39, 0xA06A7B70, 0x10744E59, 0xB53E5746, 0x7D4C4F06, 0x5BD44F77, 0x81C76B08,
    0x575F7F10, 0x08CA8A4F, 0x60C18D16, 0x27E89064, 0x21A25270, 0xD4C27132, 0xC3545928, 0xEC336265, 0x69C6881C,
    0xB7EB7968, 0x65924E13, 0xB5BE8A66, 0x13D8722A, 0xD73A9679, 0x36939A27, 0x9EDF696E, 0x805B7C01, 0x33F35431,
    0xED829470, 0x4B22740F, 0x45095A75, 0x35CE7920, 0x75549625, 0x981D830B, 0xE4578528, 0xE44D5457, 0x54AE8974,
    0xAB387B42, 0x7B1A5C24, 0x2FD78A31, 0x1DE68513, 0x4A638622, 0xCEAA6530, 0x1F688B61, 0x58289101, 0x535C7810,
    0x02388E4A, 0x28C28539, 0x91E15100, 0x55A4774B, 0xB8479466, 0xFF0A5D36, 0xA0057B7A, 0xD9555D78, 0x3FAE5657,
    0x5E0B7E50, 0xB7EF671A, 0x42C3577E, 0xDA08942E, 0x71628639, 0xF1D97914, 0x2A10855C, 0x5EFA9449, 0xE8946F65,
    0x0920920C, 0x36979D23, 0xEEA17022, 0xFE788733, 0x827A7529, 0x20B88D04, 0x296F9967, 0x03FD7510, 0x9B897816,
    0x74788156, 0x75FB7C4B,
};

// Position 1 takes entry 1, position 199 entry 199, position 200 entry 0, and position 201 entry 1
// again. Only the low 16 bits of an entry count. Texts already stored depend on this order.
std::uint16_t KeyAt(std::size_t iPosition) {  // 1-based position
  return static_cast<std::uint16_t>(kScrambleKey[iPosition % kScrambleKey.size()] & 0xFFFF);
}

// Reads the code points of a text of at most 16-bit characters; false on anything else.
bool ReadCodes(const std::string& iText, std::string& oBase64, std::size_t iFirstPosition) {
  std::size_t position = iFirstPosition;
  for (std::size_t i = 0; i < iText.size();) {
    const auto b = static_cast<unsigned char>(iText[i]);
    std::uint32_t code;
    std::size_t length;
    if (b < 0x80) {
      code = b;
      length = 1;
    } else if ((b & 0xE0) == 0xC0) {
      code = b & 0x1F;
      length = 2;
    } else if ((b & 0xF0) == 0xE0) {
      code = b & 0x0F;
      length = 3;
    } else {
      // A lead byte from 0xF0 up would start a character beyond 16 bits, which scrambling never
      // produces. A stray continuation byte ends here as well.
      return false;
    }
    if (i + length > iText.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(iText[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    i += length;
    const std::uint32_t plain = code ^ KeyAt(position++);
    // A character passes only if its high byte equals that of the entry and its low byte is below
    // 0x80. Position 1 has 0x891B: U+894A gives 0x51, the letter Q, while U+884A gives 0x151 and
    // fails.
    if (plain >= 0x80) return false;
    oBase64 += static_cast<char>(plain);
  }
  return true;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string ScrambleText(const std::string& iText) {
  if (iText.empty()) return {};
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock appends: 5 bytes need 8 + 1. The resize below drops the extra one.
  std::string base64(4 * ((iText.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                reinterpret_cast<const unsigned char*>(iText.data()), static_cast<int>(iText.size()));
  base64.resize(static_cast<std::size_t>(n));
  std::string r;
  // Each result character is at least U+4E00 and takes three bytes in UTF-8.
  r.reserve(base64.size() * 3);
  for (std::size_t i = 0; i < base64.size(); ++i)
    base::AppendUTF8(r, static_cast<char32_t>(static_cast<unsigned char>(base64[i]) ^ KeyAt(i + 1)));
  return r;
}

bool TryUnscrambleText(const std::string& iText, std::string& oText) {
  oText.clear();
  // Empty text scrambles to empty text, so this is a success. On failure oText is empty too, and
  // only the return value tells the two apart.
  if (iText.empty()) return true;
  std::string base64;
  if (!ReadCodes(iText, base64, 1)) return false;
  if (base64.empty() || base64.size() % 4 != 0) return false;
  // Counts at most two padding characters. Any further '=' fails the alphabet check below, which
  // also keeps out white space that EVP_DecodeBlock would trim.
  std::size_t padding = 0;
  while (padding < 2 && base64[base64.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i < base64.size() - padding; ++i)
    if (!IsBase64Char(base64[i])) return false;
  std::string bytes(base64.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
  if (n < 0 || static_cast<std::size_t>(n) < padding) return false;
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives 3, and less 2 leaves the single
  // byte A.
  bytes.resize(static_cast<std::size_t>(n) - padding);
  if (!core::IsValidUTF8(bytes)) return false;
  oText = std::move(bytes);
  return true;
}

// For callers to whom unreadable text is the same as empty text; others need TryUnscrambleText.
std::string UnscrambleText(const std::string& iText) {
  std::string r;
  TryUnscrambleText(iText, r);
  return r;
}

}  // namespace zelq::access
