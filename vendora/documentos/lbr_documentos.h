#pragma once
// The point of sale opens the business library's document editors through the
// registry of openers ("DocumentoBásico", "DocumentoMixto"), handing them the
// configuration "new|second|edit right|wizard|format" built from the caller's
// flags, the user's edit right, the workstation's wizard switch (settings of
// "<program><user id>", section "MenuWizar") and the company's editor format.
// An editor not registered yet answers an empty text. A format field that is
// not a whole number from 0 to 255 throws std::invalid_argument.
#include <QString>

// Kinds: 0 invoices, 1 purchases, 2 cash receipts (format of products),
// 3 payment vouchers, 4 quotes, 5 purchase orders, 6 customer notes, 7 supplier
// notes, 8 dispatches, 9 goods received, 10 contacts, 11 special sales.
QString AbrirDocumentoBásico(short tipo, const QString& idRegistro, unsigned char nuevo, unsigned char segundo);
// Whether AbrirDocumentoBásico would open an editor: "DocumentoBásico" is
// registered and, when it names the editor it opens ("DocumentoBásicoEditor"),
// that editor is registered too. An operation asks this before it writes the
// document's header.
bool EditorDocumentoBásicoDisponible(short tipo, const QString& idRegistro, unsigned char nuevo, unsigned char segundo);
// Stock entries (1) and exits (2): "new|second|edit right|product format|fifth|".
QString AbrirDocumentoMixto(short índice, const QString& idRegistro, unsigned char nuevo, unsigned char segundo,
                            const QString& quinto);

// A sales invoice in the editor of format `formato` (0 to 6: plain, package,
// size and reference, code, reference and beneficiary, net price, electronic)
// rather than the company's own.
QString AbrirFacturaFormato(const QString& idRegistro, unsigned char nuevo, unsigned char segundo, int formato);

// The configuration texts themselves, for the callers and tests.
QString ConfiguraciónDocumentoBásico(short tipo, unsigned char nuevo, unsigned char segundo);
QString ConfiguraciónDocumentoMixto(unsigned char nuevo, unsigned char segundo, const QString& quinto);
QString ConfiguraciónFactura(unsigned char nuevo, unsigned char segundo, int formato);
