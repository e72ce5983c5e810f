// Render and CopyImageTo of c32bppDIB: argument normalisation and the choice of
// engine (the platform's alpha-blending draw, the imaging bridge, or the
// engine's own pixel routines).
#include "telarin/imagen/c32bppdib.h"
#include "telarin/imagen/cgdiplus.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace telarin {

// The arguments are normalised first, then the first suitable route draws and returns: rotation,
// platform draw, bridge, own routines. When destHostDIB is given, the picture goes there and
// destinationDC is ignored.
bool c32bppDIB::Render(QPainter* destinationDC, int destX, int destY, int destWidth, int destHeight, int SrcX,
                       int SrcY, int srcWidth, int srcHeight, int Opacity, bool /*Blend*/, bool SetHalfTone,
                       c32bppDIB* destHostDIB, int grayScale, float LightAdjustment, float Angle,
                       bool CenterOnDestXY) {
    // An opacity below 1 draws nothing, yet it counts as success if a picture is loaded.
    if (Opacity < 1) return Handle() != 0;
    if (!Handle()) return false;
    if (!destinationDC && !destHostDIB) return false;
    if (destWidth == 0) destWidth = ancho_;
    if (destHeight == 0) destHeight = alto_;
    if (SrcX < 0) SrcX = 0;
    if (SrcY < 0) SrcY = 0;
    if (srcWidth == 0) {
        srcWidth = ancho_;
    } else if (srcWidth < 0) {
        // A negative source size means mirroring, so its sign moves to the destination: source -50
        // onto 100 becomes 50 onto -100. Two negative signs cancel out.
        srcWidth = -srcWidth;
        destWidth = -destWidth;
    }
    if (srcHeight == 0) {
        srcHeight = alto_;
    } else if (srcHeight < 0) {
        srcHeight = -srcHeight;
        destHeight = -destHeight;
    }
    // The sum is made in 64 bits so that it cannot overflow. Only the source is cut: with ancho_
    // 100, SrcX 60 and srcWidth 100, 40 columns remain and are stretched over the unchanged
    // destination width.
    if (int64_t(SrcX) + srcWidth > ancho_) srcWidth = ancho_ - SrcX;
    if (int64_t(SrcY) + srcHeight > alto_) srcHeight = alto_ - SrcY;
    // A source rectangle at or beyond the right or bottom edge draws nothing.
    if (srcWidth <= 0 || srcHeight <= 0) return false;

    // Whole turns such as 0, 360 or 720 count as unrotated, and so does an angle that is not
    // finite.
    const bool girada = !std::isfinite(Angle) ? false : (std::floor(Angle) != Angle || std::fmod(Angle, 360.0f) != 0.0f);
    // Values above 100 wrap: 150 becomes 50, while 100 or 200 gives 0 and is put back to 100.
    Opacity = std::abs(Opacity) % 100;
    if (Opacity == 0) Opacity = 100;
    // The test is written in the negative so that NaN, which fails both comparisons, also ends as
    // 0.
    if (!(LightAdjustment >= -100.0f && LightAdjustment <= 100.0f)) LightAdjustment = 0.0f;
    if (CenterOnDestXY) {
        // RenderRotated later adds a negative size to the position, so here the half keeps its
        // sign: width -100 centred on 50 gives 100, which becomes 0 there. The unrotated branch
        // goes to the left edge at once.
        if (girada) {
            destX -= destWidth / 2;
            destY -= destHeight / 2;
        } else {
            destX -= std::abs(destWidth / 2);
            destY -= std::abs(destHeight / 2);
        }
    }

    if (girada) {
        // LoadDIBinDC(true) supplies the painter for the target image and must be paired with the
        // call with false once the drawing is done.
        if (destHostDIB) destinationDC = destHostDIB->LoadDIBinDC(true);
        const bool r = RenderRotated(destinationDC, Angle, destX, destY, destWidth, destHeight, SrcX, SrcY, srcWidth,
                                     srcHeight, Opacity, destHostDIB, grayScale, LightAdjustment);
        if (destHostDIB) destHostDIB->LoadDIBinDC(false);
        return r;
    }

    const bool espejo = destWidth < 0 || destHeight < 0;
    const bool escalada = std::abs(destWidth) != srcWidth || std::abs(destHeight) != srcHeight;
    // The percentage becomes a byte: 100 gives 255, and 50 gives 127.
    const int alfaConstante = Opacity * 255 / 100;

    // The platform draw can neither mirror, turn grey nor lighten here, and it is passed over for
    // high-quality scaling. An enabled bridge with a token also takes precedence over it.
    const bool mezclaAlfa = !(isGDIplusEnabled() && token_ != 0) && isAlphaBlendFriendly() && !espejo &&
                            grayScale == -1 && LightAdjustment == 0.0f && (!escalada || !altaCalidad_);
    if (mezclaAlfa) {
        if (destHostDIB) destinationDC = destHostDIB->LoadDIBinDC(true);
        const bool suavizar = SetHalfTone && !(capacidades_ & kFlagSistemaAntiguo);
        const bool r = DibujarConMezclaAlfa(destinationDC, destX, destY, destWidth, destHeight, SrcX, SrcY, srcWidth,
                                            srcHeight, alfaConstante, suavizar);
        if (destHostDIB) destHostDIB->LoadDIBinDC(false);
        return r;
    }
    if (isGDIplusEnabled()) {
        if (destHostDIB) destinationDC = destHostDIB->LoadDIBinDC(true);
        const bool r = cGDIPlus().RenderGDIplus(*this, destinationDC, 0.0f, Opacity, destX, destY, destWidth,
                                                destHeight, SrcX, SrcY, srcWidth, srcHeight, altaCalidad_, grayScale,
                                                token_, LightAdjustment);
        if (destHostDIB) destHostDIB->LoadDIBinDC(false);
        return r;
    }

    // Own routines: mirror, then scale, then blend.
    ArregloTrabajo a, b;
    // An unmirrored picture leaves a empty, and the steps below then read the picture itself. The
    // call rewrites the rectangle and sizes, but escalada was worked out from absolute sizes and
    // still holds.
    if (espejo) MirrorCopy(SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, a, nullptr, LightAdjustment);
    if (escalada) {
        if (!ScaleImage(b, a, nullptr, SrcX, SrcY, srcWidth, srcHeight, destX, destY, destWidth, destHeight,
                        LightAdjustment))
            return false;
        // The scaled array starts at its own corner, so BlendImage ignores SrcX and SrcY for it,
        // and the lightness has already been cleared by the earlier stage.
        return BlendImage(destHostDIB ? nullptr : destinationDC, b, SrcX, SrcY, destX, destY, destWidth, destHeight,
                          alfaConstante, destHostDIB, grayScale, LightAdjustment);
    }
    return BlendImage(destHostDIB ? nullptr : destinationDC, a, SrcX, SrcY, destX, destY, destWidth, destHeight,
                      alfaConstante, destHostDIB, grayScale, LightAdjustment);
}

// Expects positive sizes, since Render sends mirrored draws elsewhere. The painter's state is
// restored before returning.
bool c32bppDIB::DibujarConMezclaAlfa(QPainter* dc, int dstX, int dstY, int dstW, int dstH, int SrcX, int SrcY,
                                     int srcW, int srcH, int alfaConstante, bool suavizar) const {
    if (!dc || !dc->isActive()) return false;
    const QImage vista = VistaAlReves();
    dc->save();
    dc->setOpacity(alfaConstante / 255.0);
    dc->setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc->setRenderHint(QPainter::SmoothPixmapTransform, suavizar && (dstW != srcW || dstH != srcH));
    // The view is upside down: draw it flipped.
    dc->translate(dstX, dstY + dstH);
    // The origin has just moved to the bottom edge of the destination, so the negative vertical
    // scale makes the drawing grow upwards and fill the intended rectangle.
    dc->scale(1, -1);
    // The source rectangle is measured in the upside-down view: with alto_ 100, SrcY 10 and srcH
    // 30 it starts at row 60.
    dc->drawImage(QRectF(0, 0, dstW, dstH), vista, QRectF(SrcX, alto_ - SrcY - srcH, srcW, srcH));
    dc->restore();
    return true;
}

// Copies the picture into the target, scaled to the new size; zero keeps the current size and a
// negative size mirrors. A failure to allocate returns silently, so the caller has to inspect the
// target.
void c32bppDIB::CopyImageTo(std::unique_ptr<c32bppDIB>& cDIBclass, int newWidth, int newHeight,
                            bool CopyOriginalFormat) {
    if (!Handle()) return;
    if (newWidth == 0) newWidth = ancho_;
    if (newHeight == 0) newHeight = alto_;
    const int ancho = std::abs(newWidth), alto = std::abs(newHeight);
    if (!cDIBclass) {
        cDIBclass = std::make_unique<c32bppDIB>();
        // A new target inherits token, bridge and quality settings, whereas an existing one
        // receives just the token and keeps the rest.
        cDIBclass->gdiToken(token_);
        cDIBclass->isGDIplusEnabled(isGDIplusEnabled());
        cDIBclass->HighQualityInterpolation(altaCalidad_);
        if (!cDIBclass->InitializeDIB(ancho, alto)) return;
    } else {
        cDIBclass->gdiToken(token_);
        if (cDIBclass->width() != ancho || cDIBclass->Height() != alto) {
            if (!cDIBclass->InitializeDIB(ancho, alto)) return;
        }
    }
    c32bppDIB& destino = *cDIBclass;
    destino.Alpha(alfa_);
    destino.ImageType(tipoImagen_);
    // The signed sizes are compared, so a mirrored copy of equal size does not take this shortcut.
    if (newWidth == ancho_ && newHeight == alto_) {
        std::memcpy(destino.BitsPointer(), píxeles_.data(), píxeles_.size());
    } else {
        // A copy replaces whatever the target held.
        std::memset(destino.BitsPointer(), 0, size_t(ancho) * size_t(alto) * 4);
        // The flag is lowered while the copy is made, so that the choices below see it cleared.
        // Each route must reach the line that puts it back, so do not return from inside this
        // block.
        const bool restaurar = (capacidades_ & kFlagSistemaAntiguo) && (capacidades_ & kFlagMezclaAlfa);
        if (restaurar) capacidades_ &= ~uint32_t(kFlagMezclaAlfa);
        if ((!isAlphaBlendFriendly() || altaCalidad_) && isGDIplusEnabled()) {
            QPainter* pintor = destino.LoadDIBinDC(true);
            cGDIPlus().RenderGDIplus(*this, pintor, 0.0f, 100, 0, 0, newWidth, newHeight, 0, 0, ancho_, alto_, true, -1,
                                     token_, 0.0f);
            destino.LoadDIBinDC(false);
        } else if (newWidth < 0 || newHeight < 0) {
            // The mirrored picture, scaled to the target's size.
            ArregloTrabajo espejo, nada;
            // MirrorCopy works at the picture's own size; the signs merely tell which axes to
            // flip, and ScaleImage then does the resizing.
            int sx = 0, sy = 0, dw = newWidth < 0 ? -ancho_ : ancho_, dh = newHeight < 0 ? -alto_ : alto_;
            float luz = 0.0f;
            MirrorCopy(sx, sy, ancho_, alto_, dw, dh, espejo, nullptr, luz);
            int w = ancho, h = alto;
            // With a destino the output goes straight into its pixels, so the array nada stays
            // empty.
            ScaleImage(nada, espejo, &destino, 0, 0, ancho_, alto_, 0, 0, w, h, luz);
        } else if (!isAlphaBlendFriendly() || altaCalidad_) {
            ArregloTrabajo nada, fuente;
            int w = ancho, h = alto;
            float luz = 0.0f;
            ScaleImage(nada, fuente, &destino, 0, 0, ancho_, alto_, 0, 0, w, h, luz);
        } else {
            // Zero source sizes stand for the whole picture, drawn at full opacity onto the
            // cleared target.
            Render(nullptr, 0, 0, newWidth, newHeight, 0, 0, 0, 0, 100, true, false, &destino, -1, 0.0f, 0.0f, false);
        }
        if (restaurar) capacidades_ |= kFlagMezclaAlfa;
    }
    if (CopyOriginalFormat) destino.SetSourceBytes(fuente_);
}

}  // namespace telarin
