#pragma once
// The engine's own inflate decoder (RFC 1950 framing around RFC 1951 data).
//
// The two zlib header bytes are skipped unread and the Adler-32 check value is
// not read. With `EnhancedLengths` length symbol 285 reads 16 extra bits and
// means that value + 3 (Deflate64); the PNG reader leaves it off.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace telarin {

// True when the stream decodes into at most `límite` bytes of `salida`; the rest
// of the output is left as it was. `producidos`, when given, receives the number
// of bytes written. Any fault (bad codes, a distance before the start, output
// beyond the limit, input ending before the last block) gives false.
bool InflateData(uint8_t* salida, size_t límite, const uint8_t* entrada, size_t tamaño,
                 bool EnhancedLengths = false, size_t* producidos = nullptr);

enum class EstadoInflado {
    Lleno,  // the output is full and the stream goes on
    Fin,    // the stream has ended
    Error,  // a fault, as for InflateData; every later call answers Error too
};

// The same decoder a piece of output at a time, for a reader that consumes the
// output as it goes. The whole stream is in memory for the life of the object.
class InfladorPorPartes {
public:
    InfladorPorPartes(const uint8_t* entrada, size_t tamaño, bool EnhancedLengths = false);
    ~InfladorPorPartes();
    InfladorPorPartes(const InfladorPorPartes&) = delete;
    InfladorPorPartes& operator=(const InfladorPorPartes&) = delete;

    // Writes output from `salida` (moved past what it wrote) up to `fin`. The
    // bytes from `inicio` to `salida` must be the output written before, at
    // least the last 65536 of it or all of it when it is shorter, since later
    // data refers back to them.
    EstadoInflado Continuar(uint8_t* inicio, uint8_t*& salida, uint8_t* fin);

    // How far back the stream may refer.
    static constexpr size_t kHistoria = 65536;

private:
    class Motor;
    std::unique_ptr<Motor> motor_;
};

}  // namespace telarin
