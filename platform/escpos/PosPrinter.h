#pragma once
// The receipt-printer driver. A document is a list of lines in the
// program's tag language ("<n>bold</n>", "</corte_total>", ...); the driver
// turns the tags into the command bytes of its model, the text into bytes of
// its code page, and writes them to its port, a file. The program then sends
// the file to the printer through the raw spooler.
//
// Tags (all models but plain text give them ESC/POS bytes):
//   </zera>            ESC @, the code page (ESC t) and line spacing (ESC 3)
//   </ce> </ae> </ad>  ESC a 1/0/2            </fn>  every font attribute off
//   <n> </n>           ESC E 1/0              <s> </s>  ESC - 1/0
//   <c> </c>           condensed (ESC ! font B)
//   <e> </e> <a> </a>  double width / height (GS !)
//   </linha_simples> </linha_dupla>  a rule of "-" / "=" across the columns
//   </lf>  a line end                </pular_linhas>  LinhasEntreCupons line ends
//   </corte_total> </corte_parcial>  GS V 0/1   </corte>  the feed, then GS V 0 when CortaPapel
//   </abre_gaveta> </abre_gaveta2>   ESC p      </beep>  ESC B 3 2
//   </logo>  the logo stored in the printer (FS p 1 0)
//   <bmp>file</bmp>  a monochrome BMP file as a raster (GS v 0)
//   <ean13>code</ean13>  EAN-13 of the first 12 figures plus its check digit (GS k)
//   <qrcode_tipo>n</qrcode_tipo> <qrcode_error>n</qrcode_error>
//   <qrcode_largura>n</qrcode_largura> <qrcode>text</qrcode>  GS ( k
//   <mp> </mp>  page mode on (ESC L) / print the page (FF)
//   <mp_direcao> <mp_esquerda> <mp_topo> <mp_altura> <mp_largura> <mp_espaco>
//     with their end tags, then </mp_configurar>: ESC T, ESC W, ESC 3
// Plain text drops every tag (rules, line ends and feeds stay as text). A
// "<" that starts no known tag prints as itself. Lines end with CR LF.
#include "platform/escpos/PosPrinterTypes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace qvescpos {

class PosPrinter {
public:
    PosPrinter();
    ~PosPrinter();
    PosPrinter(const PosPrinter&) = delete;
    PosPrinter& operator=(const PosPrinter&) = delete;

    // --- settings --------------------------------------------------------
    QString Porta; // the file the document is written to
    int LinhasEntreCupons = 0; // line ends fed by </pular_linhas> and </corte>
    int EspacoEntreLinhas = 0; // line spacing in dots (ESC 3), 0 = the printer's own
    int DeviceBaud = 9600; // kept for serial ports; a file port ignores it
    bool CortaPapel = true; // </corte> cuts
    ConfigQRCode QRCode;

    Modelo modelo() const { return modelo_; }
    void setModelo(Modelo m) { modelo_ = m; }
    PaginaCodigo paginaCodigo() const { return pagina_; }
    void setPaginaCodigo(PaginaCodigo p) { pagina_ = p; }

    // Characters per line in the normal font; 0 means the model's default (48).
    void setColunas(int normal) { colunas_ = normal; }
    int ColunasFonteNormal() const;
    // Condensed: 4/3 of the normal columns on ESC/POS (font B of an 80 mm
    // printer: 48 -> 64); the normal columns on plain text.
    int ColunasFonteCondensada() const;
    // Expanded (double width): half the normal columns (48 -> 24); the normal
    // columns on plain text, which prints no wide characters.
    int ColunasFonteExpandida() const;
    int Colunas() const { return ColunasFonteNormal(); }

    // The tags the model does not turn into commands.
    QStringList TagsNaoSuportadas() const;

    // --- the port ----------------------------------------------------------
    // Opens the port; an existing file is deleted first, so it holds only
    // this job. Throws std::runtime_error when it cannot be created.
    void Ativar();
    void Desativar();
    bool Ativo() const;

    // Entries printed by Imprimir("") (an entry may hold several lines).
    QStringList Buffer;

    // Writes `texto` (the buffer's entries when empty, the buffer being
    // cleared) `copias` times: tags decoded when asked, text in the code page
    // when asked (else Windows-1252), a line end after it when `pulaLinha`.
    // Throws std::runtime_error when the port is not active.
    void Imprimir(const QString& texto = QString(), bool pulaLinha = false, bool decodificarTags = true,
                  bool codificarPagina = true, int copias = 1);
    // One line of a document: the line and its line end.
    void ImprimirLinha(const QString& linha) { Imprimir(linha, true); }
    void AbrirGaveta(int gaveta = 1);
    void CortarPapel(bool parcial = false);

    // The bytes a text becomes, without writing them (what Imprimir writes).
    QByteArray Converter(const QString& texto, bool decodificarTags = true, bool codificarPagina = true) const;

    // --- measures for page-mode layouts ---------------------------------------
    // True for an existing monochrome BMP file.
    bool ValidaLogoBmp(const QString& arquivo) const;
    // Height in dots of that many lines: lines x ((spacing, or 60 when 0) + 2).
    int CalcularAlturaTexto(int linhas) const;
    // Height in dots of the QR code of a text at level M in alphanumeric mode:
    // the modules of the smallest version that holds it x the module width.
    // Throws std::runtime_error when no version holds it.
    int CalcularAlturaQRCodeAlfaNumM(const QString& texto) const;
    // The region tags of a page-mode area (direction 0, the driver's spacing).
    QString ConfigurarRegiaoModoPagina(int esquerda, int topo, int altura, int largura) const;

private:
    void escrever(const QByteArray& bytes);

    Modelo modelo_ = Modelo::EscPosEpson;
    PaginaCodigo pagina_ = PaginaCodigo::Nenhuma;
    int colunas_ = 0;
    std::unique_ptr<QFile> arquivo_;
};

// The QR version (1 to 40) that holds `caracteres` alphanumeric characters at
// level M; 0 when none does.
int VersaoQRCodeAlfaNumM(int caracteres);

} // namespace qvescpos
