#pragma once
// Builders of test pictures for the image engine: PNG of any colour type, bit
// depth, filter and interlace; GIF with a real LZW encoder; ICO and CUR with
// bitmap and PNG entries; and pixel comparison against Qt's own readers.
#include "telarin/imagen/c32bppdib.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace muestras {

using Bytes = std::vector<uint8_t>;

// zlib of the system, for the builders (independent of the engine's switch).
Bytes Comprimir(const Bytes& datos, int nivel = 6);
bool Descomprimir(const Bytes& datos, Bytes& salida, size_t máximo);
uint32_t Crc(const uint8_t* datos, size_t largo);

struct OpcionesPNG {
    int ancho = 13;
    int alto = 11;
    int profundidad = 8;
    int tipoColor = 6;
    bool entrelazado = false;
    // Sample of channel c (0 ..) of pixel (x, y), in 0 .. 2^profundidad - 1.
    std::function<unsigned(int x, int y, int c)> muestra;
    Bytes paleta;          // PLTE data; none when empty
    Bytes trns;            // tRNS data
    bool conTrns = false;
    int filtro = -1;       // -1 cycles 0 .. 4 row by row
    std::vector<std::pair<std::string, Bytes>> trozosAntes;  // extra chunks before IDAT
    bool sinIEND = false;
};
int Canales(int tipoColor);
// Samples that cover each channel's range (pattern of the position).
unsigned MuestraPatrón(int x, int y, int c, int profundidad);
Bytes ConstruirPNG(const OpcionesPNG& o);
// A chunk with its length and CRC.
void AñadirTrozo(Bytes& salida, const char* tipo, const Bytes& datos);
// Offset of the first chunk of a type, or -1.
long BuscarTrozo(const Bytes& png, const char* tipo);

struct OpcionesGIF {
    int ancho = 9, alto = 7;
    int pantallaAncho = 0, pantallaAlto = 0;  // 0: the image's size
    int izquierda = 0, arriba = 0;
    int bitsColor = 3;             // table of 2^bitsColor entries
    bool tablaLocal = false;
    bool entrelazado = false;
    int transparente = -1;         // index, or -1 for no graphic control extension
    bool firmaMayúsculas = false;
    bool conExtensiones = false;   // comment and application extension before the image
    bool segundoCuadro = false;    // a second frame after the first
    int transparenteSegundo = -1;  // graphic control extension of the second frame
    bool sinTabla = false;
    std::function<int(int x, int y)> índice;  // pixel index
};
Bytes ConstruirGIF(const OpcionesGIF& o);
// LZW codes of GIF for the indices, in sub-blocks, without the minimum code size byte.
Bytes CodificarLZW(const std::vector<uint8_t>& índices, int tamañoMínimo);

struct EntradaICO {
    QImage imagen;      // ARGB32 picture of the entry
    int bits = 32;      // 1, 4, 8, 24, 32; or 0 to store the picture as PNG
    bool png = false;
    int bitsDirectorio = -1;  // directory bit count written (-1: as bits)
    int bitsCabecera = -1;    // bit count written in the bitmap header (-1: as bits)
};
Bytes ConstruirICO(const std::vector<EntradaICO>& entradas, bool cursor = false);

// Greatest channel difference between the engine's picture and Qt's decoding
// (both as premultiplied ARGB); 1000 when the sizes differ.
int DiferenciaConQt(const telarin::c32bppDIB& imagen, const QImage& qt);
QImage LeerConQt(const Bytes& datos, const char* formato = nullptr, int índice = 0);
// A picture with a gradient, translucent areas and a transparent corner.
QImage ImagenDePrueba(int ancho, int alto, bool conAlfa);
Bytes Bytes_(const QByteArray& b);
QByteArray QBytes(const Bytes& b);
Bytes Guardar(const QImage& imagen, const char* formato, int calidad = -1);

// Folder of the sources (for the shipped corpus).
QString CarpetaFuentes();

}  // namespace muestras
