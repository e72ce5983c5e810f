#pragma once
// The engine's image: one picture as 32-bit pixels, blue, green, red and alpha,
// colours premultiplied by alpha, rows stored bottom-up (the first row in memory
// is the bottom row of the picture). Readers fill it, Render draws it onto a
// QPainter or into another image, the effects change it and the writers encode it.
//
// A "device context" here is a QPainter: Render draws on any painter, and
// LoadDIBinDC gives a painter on the image itself whose coordinates are
// top-down like everyone else's.
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegion>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class QMimeData;

namespace telarin {

class cPNGparser;
class cGIFparser;
class cICOparser;
class cBMPparser;
class cGDIPlus;
class cPNGwriter;

using BytesImagen = std::vector<uint8_t>;

// Memory for a picture's pixels, zero from the start without being written: small
// pictures from calloc, large ones as whole pages from the system in huge pages
// where the system offers them, so that a new picture is not faulted in 4 KB at
// a time. The vector's default construction writes nothing (the bytes are zero).
void* ReservarPíxeles(size_t bytes);
void LiberarPíxeles(void* p, size_t bytes) noexcept;
template <class T>
struct AsignadorPíxeles {
    using value_type = T;
    AsignadorPíxeles() = default;
    template <class U>
    AsignadorPíxeles(const AsignadorPíxeles<U>&) noexcept {}
    T* allocate(size_t n) {
        void* p = ReservarPíxeles(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept { LiberarPíxeles(p, n * sizeof(T)); }
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    friend bool operator==(const AsignadorPíxeles&, const AsignadorPíxeles&) { return true; }
};

// A working copy of pixels: rows of `anchoBytes` bytes, `filas` rows, stored
// bottom-up like the image. Empty when it holds no bytes.
struct ArregloTrabajo {
    int anchoBytes = 0;
    int filas = 0;
    BytesImagen datos;
    bool vacío() const { return datos.empty(); }
    // Makes the block `filas` rows of `anchoBytes` zero bytes. False, and
    // empty, when a row does not fit an int or memory runs out.
    bool reservar(int64_t anchoBytes, int64_t filas);
    void vaciar() {
        datos.clear();
        datos.shrink_to_fit();
        anchoBytes = filas = 0;
    }
};

class c32bppDIB {
public:
    // Sources of the pixels (ImageType).
    enum : int {
        kNinguna = -1,
        kEnBlanco = 0,
        kMapaBits = 1,
        kMetarchivo = 2,
        kIcono = 3,
        kMetarchivoMejorado = 4,
        kCursor = 5,
        kAlfaDirecto = 6,
        kAlfaPremultiplicado = 7,
        kIconoAlfa = 8,
        kGIF = 9,
        kPNG = 10,
        kPNGEnIcono = 11,
        kCursorAlfa = 12,
        kTablero = 64,
    };
    // Bits of CapabilityFlags.
    enum : uint32_t {
        kFlagMezclaAlfa = 0x01,
        kFlagPuentePintura = 0x02,
        kFlagMezclaPermitida = 0x08,
        kFlagSistemaAntiguo = 0x10,
        kFlagSinPuente = 0x20,
    };

    c32bppDIB();
    ~c32bppDIB();
    c32bppDIB(const c32bppDIB&) = delete;
    c32bppDIB& operator=(const c32bppDIB&) = delete;

    // ---- Loading -------------------------------------------------------------
    bool LoadPicture_File(const QString& FileName, int iconCx = 0, int iconCy = 0, bool SaveFormat = false,
                          int iconBitDepth = 0);
    bool LoadPicture_Stream(const BytesImagen& inStream, int iconCx = 0, int iconCy = 0, int64_t streamStart = 0,
                            int64_t streamLength = 0, bool SaveFormat = false, int iconBitDepth = 0);
    // A picture of the library's resources (":/telarin/<ResSection>/<ResIndex>"),
    // or of a host's when `raízAnfitrión` names its resource folder (":/vendora").
    bool LoadPicture_Resource(const QString& ResIndex, const QString& ResSection,
                              const QString& raízAnfitrión = QString(), int iconCx = 0, int iconCy = 0,
                              int64_t streamStart = 0, int64_t streamLength = 0, int iconBitDepth = 0);
    // Picture resources by kind: 0 bitmap, 1 icon, 2 cursor (folders BITMAP,
    // ICON and CURSOR of the resources).
    bool LoadPicture_Resource(const QString& ResIndex, int ResSection, const QString& raízAnfitrión = QString());
    // Picture objects: a bitmap (QImage) or a recorded drawing (QPicture, the
    // metafile of this platform).
    bool LoadPicture_StdPicture(const QImage& Picture);
    bool LoadPicture_StdPicture(const QPicture& Picture);
    bool LoadPicture_ClipBoard();
    bool LoadPicture_FromOrignalFormat(int iconCx = 0, int iconCy = 0, int iconBitDepth = 0);
    bool GetOrginalFormat(BytesImagen& outStream) const;
    // One entry per icon of the kept source: width, height, bit depth, colour value.
    int SourceIconSizes(std::vector<std::array<int32_t, 4>>& sizeArray) const;
    static bool GetDroppedFileNames(const QMimeData* datos, QStringList& nombres);
    static int GetPastedFileNames(QStringList& ListOfFiles);

    // ---- Pixels --------------------------------------------------------------
    // Colour of pixel (x, y) from the top-left as 0x00BBGGRR; -1 outside.
    int32_t GetPixel(int x, int y, uint8_t& AlphaValue, bool asPreMultiplied) const;
    bool GetDIBbits(BytesImagen& outStream, bool asBGRformat, bool as32bpp, bool asWordAligned, bool asBottomUp,
                    int x = 0, int y = 0, int ancho = 0, int alto = 0, bool asPreMultiplied = true) const;
    bool SetDIBbits(const BytesImagen& inStream, bool isBGRformat, bool is32bpp, bool isWordAligned, bool isBottomUp,
                    int dstX = 0, int dstY = 0, int dstWidth = 0, int dstHeight = 0);
    QRegion CreateRegion(int Style, int xOffset = 0, int yOffset = 0) const;
    void CopyImageTo(std::unique_ptr<c32bppDIB>& cDIBclass, int newWidth = 0, int newHeight = 0,
                     bool CopyOriginalFormat = false);

    // ---- Properties ----------------------------------------------------------
    bool Alpha() const { return alfa_; }
    bool HighQualityInterpolation() const { return altaCalidad_; }
    void HighQualityInterpolation(bool valor) { altaCalidad_ = valor; }
    int ImageType() const { return tipoImagen_; }
    int width() const { return ancho_; }
    int Height() const { return alto_; }
    uint8_t* BitsPointer() { return píxeles_.empty() ? nullptr : píxeles_.data(); }
    const uint8_t* BitsPointer() const { return píxeles_.empty() ? nullptr : píxeles_.data(); }
    int scanWidth() const { return ancho_ * 4; }
    // Not 0 while the record holds an image.
    uintptr_t Handle() const { return píxeles_.empty() ? 0 : reinterpret_cast<uintptr_t>(píxeles_.data()); }
    uint32_t CapabilityFlags() const { return capacidades_; }

    // A painter on the image (top-down coordinates), kept until LoadDIBinDC(false).
    QPainter* LoadDIBinDC(bool bLoad);
    bool ManageOwnDC() const { return manejarDC_; }
    void ManageOwnDC(bool bManage);
    bool isAlphaBlendFriendly() const { return capacidades_ & kFlagMezclaAlfa; }
    void isAlphaBlendFriendly(bool Enabled);
    bool isGDIplusEnabled() const { return capacidades_ & kFlagPuentePintura; }
    void isGDIplusEnabled(bool Enabled);
    bool isZlibEnabled() const;
    uint32_t gdiToken() const { return token_; }
    void gdiToken(uint32_t valor) { token_ = valor; }

    // ---- Life ----------------------------------------------------------------
    bool InitializeDIB(int ancho, int alto);
    void DestroyDIB();
    void EraseDIB();

    // ---- Drawing -------------------------------------------------------------
    bool Render(QPainter* destinationDC, int destX = 0, int destY = 0, int destWidth = 0, int destHeight = 0,
                int SrcX = 0, int SrcY = 0, int srcWidth = 0, int srcHeight = 0, int Opacity = 100,
                bool Blend = true, bool SetHalfTone = true, c32bppDIB* destHostDIB = nullptr, int grayScale = -1,
                float LightAdjustment = 0.0f, float Angle = 0.0f, bool CenterOnDestXY = false);

    // ---- Saving --------------------------------------------------------------
    bool SaveToStream(BytesImagen& outStream);
    bool SaveToStream_PNG(BytesImagen& outStream);

    // ---- Effects -------------------------------------------------------------
    bool CreateCheckerBoard(int CheckerSize, uint32_t FirstColor, uint32_t SecondColor);
    bool MakeImageInverse();
    bool MakeTransparent(uint32_t TransparentColor, bool Revert);
    bool MirrorImage(bool MirrorAxisX, bool MirrorAxisY);
    std::unique_ptr<c32bppDIB> CreateDropShadow(int blurDepth, uint32_t Color);
    bool RenderDropShadow_JIT(QPainter* hDC, int X, int Y, int blurDepth, uint32_t Color, int Opacity);

    // ---- Port helpers --------------------------------------------------------
    // A top-down copy of the picture (premultiplied ARGB); a null image when empty.
    QImage CopiaQImage() const;
    // BytesImagen kept from the last load (SaveFormat) or handed over by CopyImageTo.
    const BytesImagen& SourceBytes() const { return fuente_; }

private:
    friend class cPNGparser;
    friend class cGIFparser;
    friend class cICOparser;
    friend class cBMPparser;
    friend class cGDIPlus;
    friend class cPNGwriter;

    void Alpha(bool valor) { alfa_ = valor; }
    void ImageType(int valor) { tipoImagen_ = valor; }
    void SetSourceBytes(const BytesImagen& bytes) { fuente_ = bytes; }
    // A view of the pixel memory as a QImage (upside down: row 0 is the bottom).
    QImage VistaAlReves() const;

    bool LoadPicture_Detect(const BytesImagen& datos, size_t inicio, size_t largo, const QString& archivo, int iconCx,
                            int iconCy, bool SaveFormat, int iconBitDepth);

    // The pixels a drawing routine reads: the working copy when it holds any,
    // else the image's own. Rows are `paso` bytes apart, bottom-up.
    struct Lectura {
        const uint8_t* datos = nullptr;
        int paso = 0, filas = 0, columnas = 0;
    };
    Lectura LecturaDe(const ArregloTrabajo& copia) const;

    // Own drawing paths.
    bool MirrorCopy(int& SrcX, int& SrcY, int srcW, int srcH, int& dstW, int& dstH, ArregloTrabajo& trabajo,
                    c32bppDIB* destino, float& luz) const;
    void AdjustLightness(const c32bppDIB* imagen, float luz, ArregloTrabajo& trabajo) const;
    bool ScaleImage(ArregloTrabajo& salida, ArregloTrabajo& fuente, c32bppDIB* destino, int SrcX, int SrcY,
                    int srcW, int srcH, int dstX, int dstY, int& dstW, int& dstH, float& luz) const;
    bool BlendImage(QPainter* dc, ArregloTrabajo& fuente, int SrcX, int SrcY, int dstX, int dstY, int dstW,
                    int dstH, int alfaConstante, c32bppDIB* destino, int gris, float luz) const;
    bool RenderRotated(QPainter* dc, float Angle, int dstX, int dstY, int dstW, int dstH, int SrcX, int SrcY,
                       int srcW, int srcH, int opacidad, c32bppDIB* destino, int gris, float luz);
    bool DibujarConMezclaAlfa(QPainter* dc, int dstX, int dstY, int dstW, int dstH, int SrcX, int SrcY,
                              int srcW, int srcH, int alfaConstante, bool suavizar) const;

    bool altaCalidad_ = false;
    std::vector<uint8_t, AsignadorPíxeles<uint8_t>> píxeles_;  // only ever built whole, never grown
    int alto_ = 0;
    int ancho_ = 0;
    std::unique_ptr<QImage> dcPropio_;      // OwnDC: the view painters draw on
    std::unique_ptr<QPainter> pintor_;      // active while the image is "selected"
    uint32_t capacidades_ = 0;
    int tipoImagen_ = kEnBlanco;
    bool manejarDC_ = false;
    bool alfa_ = false;
    uint32_t token_ = 0;
    BytesImagen fuente_;
};

}  // namespace telarin
