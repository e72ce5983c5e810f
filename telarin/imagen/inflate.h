#pragma once
// The engine's own inflate decoder (RFC 1950 framing around RFC 1951 data), used
// by the PNG reader when no zlib library is loaded or the library fails.
//
// It writes into an output of a size fixed beforehand and needs no window of its
// own. The two zlib header bytes are skipped unread and the Adler-32 check value
// is not read. With `EnhancedLengths` length symbol 285 reads 16 extra bits and
// means that value + 3 (Deflate64); the PNG reader leaves it off.
#include <cstddef>
#include <cstdint>

namespace telarin {

// True when the stream decodes into at most `límite` bytes of `salida`; the rest
// of the output is left as it was. `producidos`, when given, receives the number
// of bytes written. Any fault (bad codes, a distance before the start, output
// beyond the limit, input ending before the last block) gives false.
bool InflateData(uint8_t* salida, size_t límite, const uint8_t* entrada, size_t tamaño,
                 bool EnhancedLengths = false, size_t* producidos = nullptr);

}  // namespace telarin
