/*
 * Hashes a byte span with OpenSSL's one-shot EVP_Digest and renders the digest as lowercase
 * hexadecimal, 64 characters for SHA-256.
 */
#include "container/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace vorq {

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("No se pudo calcular el resumen SHA-256");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first, so the byte 0x0F becomes "0f".
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0x0F]);
  }
  return text;
}

}  // namespace vorq
