/*
 * Prints fiscal notes on a POS printer by queuing tagged text lines in the printer's buffer: the
 * consumer receipt, the event or cancellation slip, the number-voiding slip, the green receipt and
 * free reports. The note prints first choose the note and keep a pointer to it in FpNFe, which the
 * building methods then read, so it must be set before they run. The lines are queued by a
 * callback handed to Montar, which activates the printer, empties the buffer, runs the callback
 * and prints. Methods that return text instead of queuing it let the caller measure it and place
 * it beside something else in page mode.
 */
#include "fiscal/printouts/QvNFeDANFeESCPOS.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/HoraDaNota.h"
#include "fiscal/services/InutNFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/escpos/PosPrinter.h"
#include "platform/escpos/RawText.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace qvfiscal {

namespace {

const std::string CRLF = "\r\n";

// A field of a note as printable characters only: a "<" in it never opens a
// tag and control characters go.
std::string Lit(const std::string& texto)
{
    return qvescpos::TextoLiteral(QString::fromStdString(texto)).toStdString();
}

// The break marker is looked for after the literal conversion, so the CR LF put in its place is
// not stripped with the control characters of the field. An empty marker leaves the text as the
// first overload returns it.
std::string Lit(const std::string& texto, const std::string& quebra, const std::string& por)
{
    std::string out = Lit(texto);
    if (!quebra.empty())
        out = ReplaceAll(out, quebra, por);
    return out;
}

std::string W(const std::string& texto, int n) { return DividirEmLinhas(texto, n); }
// The "|" in the text marks where one column ends and the next begins, as in "Troco R$|5,00".
std::string E(const std::string& texto, int n) { return EspalharColunas(texto, n, "|"); }
std::string V(double valor) { return TextoValorBr(valor); }

// Splits at LF and drops a CR only when an LF follows it. Blank lines inside the text are kept,
// but a final line break adds no empty line: "a", CR LF, CR LF, "b" gives three lines, while "a",
// CR LF gives one. The callers measure page regions from this count.
std::vector<std::string> Linhas(const std::string& texto)
{
    std::vector<std::string> out;
    std::string atual;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
            continue;
        if (texto[i] == '\n') {
            out.push_back(atual);
            atual.clear();
        } else {
            atual += texto[i];
        }
    }
    if (!atual.empty())
        out.push_back(atual);
    return out;
}

// The text as its lines, each followed by CR LF.
std::string NormalizarLinhas(const std::string& texto)
{
    // Bare LF breaks become CR LF and an unfinished last line gains its break. Empty text stays
    // empty.
    std::string out;
    for (const std::string& l : Linhas(texto))
        out += l + CRLF;
    return out;
}

// Height comes before width in the arguments: (270, 0, h, 325) is a region that starts 270 from
// the left, h high and 325 wide.
std::string Regiao(const qvescpos::PosPrinter& p, int esquerda, int topo, int altura, int largura)
{
    return p.ConfigurarRegiaoModoPagina(esquerda, topo, altura, largura).toStdString();
}

// Restores a value when the scope ends, also on failure.
template <class T> struct Restaura {
    T& alvo;
    T valor;
    ~Restaura() { alvo = valor; }
};

} // namespace

TQvNFeDANFeESCPOS::TQvNFeDANFeESCPOS() { SetTipoDANFE(tiNFCe); }

// Tag that switches to the condensed font, or nothing where the printer lacks it, so callers can
// prefix it without asking. N() makes the same choice for the width; the two must agree or lines
// wrap at the wrong column.
std::string TQvNFeDANFeESCPOS::C() const { return SuportaCondensado ? "<c>" : ""; }

// Columns of the font that C() selects. 48 is the fallback while no printer is attached.
int TQvNFeDANFeESCPOS::N() const
{
    if (!FPosPrinter)
        return 48;
    return SuportaCondensado ? FPosPrinter->ColunasFonteCondensada() : FPosPrinter->ColunasFonteNormal();
}

// Side-by-side layouts need a printer, the condensed font, at least 48 columns and a printer that
// does not list the mp tag as unsupported. The pointer is tested first because the other tests
// read through it.
bool TQvNFeDANFeESCPOS::ModoPaginaDisponivel() const
{
    return FPosPrinter && SuportaCondensado && FPosPrinter->Colunas() > 47
           && !FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<mp>"));
}

// Activates the printer only if it is not active yet, so one the caller has already opened is used
// as it is. Nothing here deactivates it afterwards.
void TQvNFeDANFeESCPOS::AtivarPosPrinter()
{
    if (!FPosPrinter)
        throw std::runtime_error("Componente PosPrinter não associado");
    if (!FPosPrinter->Ativo())
        FPosPrinter->Ativar();
}

// A note passed in wins over the component; otherwise the component's first note is used. Only the
// address is kept, so the note must stay alive until printing ends. If an exception is thrown,
// FpNFe still points to the note of the previous call.
const TNFe& TQvNFeDANFeESCPOS::NotaDaImpressao(const TNFe* ANFe, const char* semNota)
{
    if (ANFe) {
        FpNFe = ANFe;
        return *FpNFe;
    }
    if (!QvNFe())
        throw std::runtime_error("Componente QvNFe não atribuído");
    if (QvNFe()->NotasFiscais().Count() == 0)
        throw std::runtime_error(semNota ? semNota : "Nenhuma NFe carregada no componente QvNFe");
    FpNFe = &QvNFe()->NotasFiscais().Items(0).NFe();
    return *FpNFe;
}

// Adds one buffer entry, which may itself hold several lines parted by CR LF. It uses the printer
// without testing it, so it belongs inside a callback run by Montar.
void TQvNFeDANFeESCPOS::Adicionar(const std::string& entrada)
{
    FPosPrinter->Buffer << QString::fromStdString(entrada);
}

void TQvNFeDANFeESCPOS::ImprimirBuffer(int copias, bool pulaLinha)
{
    FPosPrinter->Imprimir(QString(), pulaLinha, true, true, copias);
}

// Frame shared by the print methods. The printer is checked before the buffer is touched, and the
// callback runs to its end before anything is sent, so a failure while building prints nothing.
// The callback must not call Montar again, since that would empty the lines queued so far.
void TQvNFeDANFeESCPOS::Montar(const std::function<void()>& montar, int copias, bool pulaLinha)
{
    AtivarPosPrinter();
    // Drops lines left in the buffer by other users of the same printer, which would otherwise
    // print on top of this document.
    FPosPrinter->Buffer.clear();
    try {
        montar();
        ImprimirBuffer(copias, pulaLinha);
    } catch (...) {
        // A failed print leaves no lines for the next one.
        FPosPrinter->Buffer.clear();
        // The caller still gets the original exception; only the buffer has been cleaned up.
        throw;
    }
}

// Number 123 prints as "000000123" with FormatarNumeroDocumento on, and as "123" with it off.
std::string TQvNFeDANFeESCPOS::NumeroDaNota() const
{
    return FormatarNumeroDocumento ? ZerosAEsquerda(FpNFe->Ide.nNF, 9) : std::to_string(FpNFe->Ide.nNF);
}

// The tag passed is the name of the note's field that the time was taken from, such as dhEmi for
// Ide.dEmi; the two arguments must match.
std::string TQvNFeDANFeESCPOS::DataHora(TDateTime hora, const char* tag) const
{
    return TextoDataHoraBr(HoraComoNaNota(QvNFe(), *FpNFe, hora, tag));
}

// ------------------------------------------------------------------ DANFCe

void TQvNFeDANFeESCPOS::ImprimirDANFE(const TNFe* ANFe)
{
    // A cancelled note gets the event layout instead, and that path throws if the component has no
    // event loaded.
    if (Cancelada()) {
        ImprimirDANFECancelado(ANFe);
        return;
    }
    MontarDANFCe(ANFe);
}

void TQvNFeDANFeESCPOS::ImprimirDANFEResumido(const TNFe* ANFe)
{
    // The first initializer binds to the member and the second copies its present value. The
    // setting therefore comes back after printing, even when printing throws, and the next full
    // receipt still lists its items.
    Restaura<bool> restaura{ImprimeItens, ImprimeItens};
    ImprimeItens = false;
    MontarDANFCe(ANFe);
}

void TQvNFeDANFeESCPOS::MontarDANFCe(const TNFe* ANFe)
{
    // Tested here as well as in Montar so that a missing printer is reported before a missing
    // note, and FpNFe is not changed in that case.
    if (!FPosPrinter)
        throw std::runtime_error("Componente PosPrinter não associado");
    NotaDaImpressao(ANFe);
    Montar(
        [this] {
            MontarCabecalho();
            MontarTituloDANFCe();
            MontarItens();
            MontarTotais();
            MontarPagamentos();
            MontarConsultaChave();
            // Fetched once because both layouts below need it, and the side-by-side one needs it
            // for measuring too.
            const std::string qr = ConteudoQRCode();
            if (ModoPaginaDisponivel() && ImprimeQRCodeLateral) {
                Adicionar(" ");
                // The right column is built complete before it is queued, because its line count
                // sets the height of the region. The leading CR LF leaves one blank line at the
                // top, and the '\0' asks for the notices wrapped at half width.
                const std::string direita =
                    NormalizarLinhas(CRLF + TextoConsumidor(true) + TextoIdentificacao(true) + TextoInformacoesFisco()
                                     + TextoHomologacaoContingencia('\0'));
                const int q = FPosPrinter->CalcularAlturaQRCodeAlfaNumM(QString::fromStdString(qr));
                const int t = FPosPrinter->CalcularAlturaTexto(static_cast<int>(Linhas(direita).size()));
                // The taller of code and text sets the height, so neither is cut: with a code of
                // 200 and a text of 260 both regions are 260 high. The code's own height goes
                // along separately to centre it.
                AdicionarRegioes(TextoQRCode(qr, false), direita, std::max(q, t), q);
            } else {
                Adicionar(TextoConsumidor(false));
                Adicionar(TextoIdentificacao(false));
                // These two texts can be empty, and queuing an empty one would still print a blank
                // line. The customer and identification texts above return something in each case,
                // so they need no test.
                if (!Trim(TextoInformacoesFisco()).empty())
                    Adicionar(TextoInformacoesFisco());
                if (!Trim(TextoHomologacaoContingencia(' ')).empty())
                    Adicionar(TextoHomologacaoContingencia(' '));
                Adicionar(TextoQRCode(qr, false));
            }
            MontarObservacoes();
            MontarTributos();
            MontarRodape();
        },
        NumCopias(), false);
}

// Queues two page-mode regions next to each other, the left one ending at 270 and the right one
// 325 wide. The mp tag is opened by the first entry and closed by the second, so nothing may be
// queued between them.
void TQvNFeDANFeESCPOS::AdicionarRegioes(const std::string& esquerda, const std::string& direita, int altura,
                                         int alturaEsquerda)
{
    // Centres the left content, taking half its height as its width in region units. A height of
    // 200 gives (270 - 100) / 2 = 85 as margin and 185 as region width; from 540 up the margin is
    // 0.
    const int margem = std::max(0, 270 - alturaEsquerda / 2) / 2;
    Adicionar("<mp>" + Regiao(*FPosPrinter, margem, 0, altura, 270 - margem) + esquerda);
    Adicionar(Regiao(*FPosPrinter, 270, 0, altura, 325) + direita + "</mp>");
}

void TQvNFeDANFeESCPOS::MontarCabecalho()
{
    const TEmit& e = FpNFe->Emit;
    const TenderEmit& d = e.EnderEmit;
    const int n = N();
    // The configured bitmap is used only if the printer accepts it; otherwise the tag for the
    // printer's own logo is sent.
    const std::string logo = FPosPrinter->ValidaLogoBmp(QString::fromStdString(Logo)) ? "<bmp>" + Lit(Logo) + "</bmp>"
                                                                                      : std::string("</lf></logo>");
    const bool fantasia = !Trim(e.xFant).empty() && ImprimeNomeFantasia;
    // Side layout: logo on the left, issuer data on the right wrapped at half the columns. It is
    // built as one text so that its height can be computed before the regions are opened.
    if (ModoPaginaDisponivel() && ImprimeLogoLateral) {
        std::string r = C();
        if (fantasia)
            r += W("<n>" + Lit(e.xFant) + " </n>", n / 2);
        r += W("<n>" + Lit(e.xNome) + "</n>" + " CNPJ:" + TextoCNPJ(e.CNPJCPF) + " IE:" + TextoIE(e.IE, d.UF), n / 2)
             + CRLF;
        // Separators are added only with a part that has content, so a missing number leaves no
        // stray comma. The stacked layout below joins the parts with fixed separators instead.
        std::string endereco = Trim(d.xLgr);
        if (!Trim(d.nro).empty())
            endereco += ", " + Trim(d.nro);
        endereco += " ";
        if (!Trim(d.xCpl).empty())
            endereco += Trim(d.xCpl) + " ";
        if (!Trim(d.xBairro).empty())
            endereco += Trim(d.xBairro) + " ";
        endereco += Trim(d.xMun) + "-" + Trim(d.UF) + " ";
        // Must come before the phone is appended: the literal conversion would turn the bold tags
        // around the phone into printed text.
        endereco = Lit(endereco);
        if (!Trim(d.fone).empty())
            endereco += "<n>" + TextoTelefone(d.fone) + "</n>";
        r += W(Trim(endereco), n / 2);
        // The header is never lower than 250, even with few lines of text, and grows when the text
        // needs more.
        const int h = std::max(250, FPosPrinter->CalcularAlturaTexto(static_cast<int>(Linhas(r).size())));
        Adicionar("</zera><mp>" + Regiao(*FPosPrinter, 0, 0, h, 270));
        Adicionar(logo);
        Adicionar(Regiao(*FPosPrinter, 270, 0, h, 325) + r + "</mp>");
        // The stacked header below is the alternative to the side one, not an addition to it. It
        // also prints the CEP, which the side header leaves out.
        return;
    }
    Adicionar("</zera></ce>" + logo);
    if (fantasia)
        Adicionar("</ce>" + C() + "<n>" + Lit(e.xFant) + "</n>");
    Adicionar("</ce>" + C() + W("CNPJ: " + TextoCNPJ(e.CNPJCPF) + " <n>" + Lit(e.xNome) + "</n>", n));
    Adicionar(C()
              + W(Lit(Trim(d.xLgr) + ", " + Trim(d.nro) + " " + Trim(d.xCpl) + " " + Trim(d.xBairro) + " "
                      + Trim(d.xMun) + "-" + Trim(d.UF) + " ")
                      + TextoCEP(static_cast<long long>(d.CEP)),
                  n));
    if (Trim(d.fone).empty())
        Adicionar("</ce></fn>" + C() + "I.E.: " + TextoIE(e.IE, d.UF));
    else
        Adicionar("</ce></fn>" + C() + W("Fone:<n>" + TextoTelefone(d.fone) + "</n> I.E.:" + TextoIE(e.IE, d.UF), n));
}

void TQvNFeDANFeESCPOS::MontarTituloDANFCe()
{
    Adicionar("</ce>" + C() + "<n>" + W("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica", N()) + "</n>");
    // The '=' is the fill character around the centred "pending" line. The same notices are
    // printed again further down the receipt with other fills.
    const std::string avisos = TextoHomologacaoContingencia('=');
    if (!Trim(avisos).empty())
        Adicionar(avisos);
}

// The argument has two roles: '\0' selects the narrow version for the right-hand region, wrapped
// at half width, and any other character selects the full-width version and fills the centred
// line. The two notices are independent, so a test note issued in contingency shows both. A normal
// production note returns an empty string.
std::string TQvNFeDANFeESCPOS::TextoHomologacaoContingencia(char f) const
{
    const int n = N();
    std::string s;
    if (FpNFe->Ide.tpAmb == taHomologacao)
        s += "</ce>" + C() + "<n>" + W("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", n / (f == '\0' ? 2 : 1))
             + "</n>" + CRLF;
    // The contingency notice disappears once the note has a protocol number, even though its
    // emission type stays the same.
    if (FpNFe->Ide.tpEmis != teNormal && Trim(FpNFe->procNFe.nProt).empty()) {
        const int normal = FPosPrinter->ColunasFonteNormal();
        if (f == '\0') {
            s += "</ce></fn><n>" + W("EMITIDA EM CONTINGÊNCIA", normal / 2) + "</n>" + CRLF;
            s += "</ce>" + C() + "<n>Pendente de autorização</n>" + CRLF;
        } else {
            // Below 46 normal columns the expanded font is not used and the text wraps at the
            // normal width.
            if (normal < 46)
                s += "</ce></fn><n>" + W("EMITIDA EM CONTINGÊNCIA", normal) + "</n>" + CRLF;
            else
                s += "</ce></fn><e><n>" + W("EMITIDA EM CONTINGÊNCIA", FPosPrinter->ColunasFonteExpandida())
                     + "</n></e>" + CRLF;
            s += C() + "<n>" + AjustarCentro(" Pendente de autorização ", n, f) + "</n>" + CRLF;
        }
    }
    return s;
}

void TQvNFeDANFeESCPOS::MontarItens()
{
    if (!ImprimeItens)
        return;
    const int n = N();
    Adicionar("</ae>" + C() + E("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total", n));
    // An item takes one line or two, followed by its own adjustment lines and its extra
    // information when those settings are on.
    for (int i = 0; i < FpNFe->Det.Count(); ++i) {
        const TDetCollectionItem& det = FpNFe->Det[i];
        const TProd& p = det.Prod;
        const std::string num = ZerosAEsquerda(p.nItem, 3);
        const std::string codigo = Lit(ManterCodigo(p.cEAN, p.cProd));
        const std::string descricao = ManterXProd(*FpNFe, i);
        const std::string q = FormatarQuantidade(p.qCom.toDouble(), false);
        const std::string u = Lit(Trim(p.uCom));
        const std::string vu = FormatarValorUnitario(p.vUnCom);
        const std::string vt = V(p.vProd.toDouble());
        if (ImprimeEmUmaLinha()) {
            // The description stands as a 9-character placeholder first, so that the rest of the
            // line can be measured before deciding how much room is left for it.
            std::string linha = num + " " + codigo + " [DesProd] " + q + " " + u + " X " + vu + " " + vt;
            // A description of several lines prints its first one in the
            // line, the rest below it under the description.
            const std::size_t quebra = descricao.find(CRLF);
            // The split comes before the literal conversion, which would remove the line breaks.
            // Without a break substr runs to the end, so the whole description is the first line.
            const std::string primeira = Lit(descricao.substr(0, quebra));
            const std::string resto = quebra == std::string::npos ? "" : descricao.substr(quebra + CRLF.size());
            // Subtracts the line without its placeholder: with n 64 and a line of 46 characters
            // the description gets 64 - (46 - 9) = 27 columns. Lengths are counted in characters,
            // not bytes, because accented letters take more than one byte in UTF-8.
            const int largura = n - (static_cast<int>(Utf8Length(linha)) - 9);
            const std::size_t marca = linha.find("[DesProd]");
            // find returns a byte position, so the text before the placeholder is counted again in
            // characters to get the indent. The later description lines then start right under the
            // first.
            const std::string recuo(Utf8Length(linha.substr(0, marca)), ' ');
            linha.replace(marca, 9, AjustarDireita(primeira, largura));
            if (!resto.empty()) {
                std::string abaixo;
                for (const std::string& l : Linhas(resto))
                    abaixo += CRLF + recuo + Lit(l);
                linha += abaixo;
            }
            Adicionar("</ae>" + C() + linha);
        } else {
            std::string desc;
            // Each line is converted on its own and the breaks are put back afterwards, since
            // converting the whole text would join the lines.
            for (const std::string& l : Linhas(descricao))
                desc += (desc.empty() ? "" : CRLF) + Lit(l);
            Adicionar("</ae>" + C() + num + " " + codigo + " " + desc);
            // On narrow paper the three parts are spread as columns. From 48 columns on, fixed
            // widths of 15, 6 and 13 make quantity, unit and price take 15 + 1 + 6 + 3 + 13 = 38
            // columns, so they line up from item to item and 10 of 48 remain for the total.
            const std::string segunda =
                n < 48 ? q + "|" + u + " X " + vu + "|" + vt
                       : AjustarDireita(q, 15) + " " + AjustarDireita(u, 6) + " X " + AjustarDireita(vu, 13) + "|" + vt;
            Adicionar("</ae>" + C() + E(segunda, n));
        }
        if (ImprimeDescAcrescItem) {
            const double a = (p.vOutro + p.vSeg).toDouble();
            const double frete = p.vFrete.toDouble();
            const double d = CalcularValorDescontoItem(*FpNFe, i);
            // The net value goes only on the last adjustment line of the item, which the
            // conditions below work out by looking ahead. With a discount of 1, freight of 2 and
            // no surcharge, the discount line goes without it and the freight line carries it. A
            // new kind of adjustment must be added to these conditions too.
            const std::string liquido = "|" + V(CalcularValorLiquidoItem(*FpNFe, i));
            auto ajuste = [&](const std::string& rotulo, const std::string& valor, bool comLiquido) {
                Adicionar("</ae>" + C() + E(rotulo + AjustarEsquerda(valor, 15) + (comLiquido ? liquido : ""), n));
            };
            if (d > 0)
                ajuste("Desconto ", TextoValorBr(d, "-,0.00"), a + frete == 0);
            if (frete > 0)
                ajuste("Frete ", TextoValorBr(frete, "+,0.00"), a == 0);
            if (a > 0)
                ajuste("Acréscimo ", TextoValorBr(a, "+,0.00"), true);
        }
        if (ExibeInforAdicProduto == infSeparadamente && !Trim(det.infAdProd).empty())
            Adicionar(C() + Lit(det.infAdProd));
    }
}

void TQvNFeDANFeESCPOS::MontarTotais()
{
    const TICMSTot& t = FpNFe->Total.ICMSTot;
    const int n = N();
    const bool largo = n >= 46;
    const std::string x = largo ? "<e>" : "", y = largo ? "</e>" : "";
    // Expanded letters take two columns, so the text is laid out in half the width: 48 columns
    // become 24. Below 46 columns the tags are empty and the divisor is 1.
    const int k = largo ? 2 : 1;
    // When items already show their own adjustments, the word "total" tells the sums here apart
    // from them.
    const std::string s = ImprimeDescAcrescItem ? " total" : "";
    const double acrescimo = (t.vOutro + t.vSeg).toDouble();
    // Decides which line is the prominent one. Without adjustments it is the total itself; with
    // them the total prints plain and the amount to pay closes the block. Products of 100 with a
    // discount of 10 and freight of 5 print 100, the two adjustments, and then vNF, 95 in a
    // consistent note.
    const bool ajustes = t.vDesc.toDouble() > 0 || (t.vICMSDeson.toDouble() > 0 && ExibeICMSDesoneradoComoDesconto)
                         || (t.vOutro + t.vFrete + t.vSeg).toDouble() > 0;
    const double total = (t.vProd + FpNFe->Total.ISSQNtot.vServ).toDouble();
    Adicionar(C() + E("Qtde. total de itens|" + ZerosAEsquerda(FpNFe->Det.Count(), 3), n));
    if (ajustes)
        Adicionar(C() + E("Valor total R$|" + V(total), n));
    else
        Adicionar("</ae>" + C() + x + E("Valor total R$|" + V(total), n / k) + y);
    const double desconto = CalcularValorDescontoTotal(*FpNFe);
    if (desconto > 0)
        Adicionar(C() + E("Desconto" + s + "|" + TextoValorBr(desconto, "-,0.00"), n));
    if (acrescimo > 0)
        Adicionar(C() + E("Acréscimo" + s + "|" + TextoValorBr(acrescimo, "+,0.00"), n));
    if (t.vFrete.toDouble() > 0)
        Adicionar(C() + E("Frete" + s + "|" + TextoValorBr(t.vFrete.toDouble(), "+,0.00"), n));
    if (ajustes)
        Adicionar("</ae>" + C() + x + E("Valor a Pagar R$|" + V(t.vNF.toDouble()), n / k) + y);
}

void TQvNFeDANFeESCPOS::MontarPagamentos()
{
    const int n = N();
    Adicionar(C() + E("FORMA DE PAGAMENTO | VALOR PAGO R$", n));
    for (int i = 0; i < FpNFe->pag.Count(); ++i)
        Adicionar(C() + E(Lit(ManterDescricaoPagamentos(FpNFe->pag[i])) + "|" + V(FpNFe->pag[i].vPag.toDouble()), n));
    // The change recorded in the note wins; the vTroco property is used only when the note has
    // none.
    const double troco = FpNFe->pag.vTroco.toDouble() > 0 ? FpNFe->pag.vTroco.toDouble() : vTroco.toDouble();
    if (troco > 0)
        Adicionar(C() + E("Troco R$|" + V(troco), n));
}

void TQvNFeDANFeESCPOS::MontarConsultaChave()
{
    const int n = N();
    // An address stored in the note comes before the one the component works out. With neither,
    // the line for it stays blank.
    std::string url = FpNFe->infNFeSupl.urlChave;
    if (url.empty() && QvNFe())
        url = QvNFe()->GetURLConsultaNFCe(FpNFe->Ide.cUF, FpNFe->Ide.tpAmb, FpNFe->infNFe.Versao);
    Adicionar("</ce>" + C() + "<n>Consulte pela Chave de Acesso em</n>");
    Adicionar("</ce>" + C() + W(Lit(url), n));
    // Only the digits of the ID are kept, so its letters do not shift the blocks of the key.
    Adicionar("</ce>" + C() + W(ChaveEmBlocos(SoNumerais(FpNFe->infNFe.ID)), n));
}

// Code text stored in the note is returned exactly as it is, the trim serving only for the test.
// Otherwise the component builds it; without a component the result is empty.
std::string TQvNFeDANFeESCPOS::ConteudoQRCode() const
{
    if (!Trim(FpNFe->infNFeSupl.qrCode).empty())
        return FpNFe->infNFeSupl.qrCode;
    return QvNFe() ? QvNFe()->GetURLQRCode(*FpNFe) : std::string();
}

// A foreign identification takes precedence over CNPJCPF, and with neither the text is a single
// line. The lateral form wraps at half the columns to fit the right-hand region.
std::string TQvNFeDANFeESCPOS::TextoConsumidor(bool lateral) const
{
    const TDest& d = FpNFe->Dest;
    const int m = lateral ? N() / 2 : N();
    if (d.idEstrangeiro.empty() && d.CNPJCPF.empty())
        return C() + "CONSUMIDOR NÃO IDENTIFICADO" + CRLF;
    std::string rotulo;
    if (!d.idEstrangeiro.empty())
        rotulo = "CONSUMIDOR - Id. Estrangeiro " + Lit(d.idEstrangeiro);
    else if (Utf8Length(Trim(d.CNPJCPF)) < 12)
        rotulo = "CONSUMIDOR - CPF " + TextoCPF(d.CNPJCPF);
    else
        rotulo = "CONSUMIDOR - CNPJ " + TextoCNPJ(d.CNPJCPF);
    std::string s = "</ce>" + C() + "<n>" + W(rotulo, m) + "</n> " + CRLF;
    s += W(Lit(Trim(d.xNome)), m) + CRLF;
    const TEnderDest& e = d.EnderDest;
    // The number is taken only together with a street, since alone it would say nothing.
    const std::string endereco = Trim(Trim(e.xLgr) + " " + (Trim(e.xLgr).empty() ? "" : Trim(e.nro)) + " "
                                      + Trim(e.xCpl) + " " + Trim(e.xBairro) + " " + Trim(e.xMun) + " " + Trim(e.UF));
    if (!endereco.empty())
        s += C() + W(Lit(endereco), m) + CRLF;
    return s;
}

std::string TQvNFeDANFeESCPOS::TextoIdentificacao(bool lateral) const
{
    const int m = lateral ? N() / 2 : N();
    const std::string separador = lateral ? CRLF : " ";
    // The "|" marks a place where the line may be broken: a real line break in the narrow column,
    // a blank at full width. It is replaced before wrapping, so that the wrapping sees the final
    // text.
    auto partes = [&](const std::string& t) { return ReplaceAll(t, "|", separador); };
    const TProcNFe& prot = FpNFe->procNFe;
    const bool semProtocolo = Trim(prot.nProt).empty();
    std::string linha = "NFC-e nº " + NumeroDaNota() + " Série " + ZerosAEsquerda(FpNFe->Ide.serie, 3) + "|"
                        + DataHora(FpNFe->Ide.dEmi, "dhEmi") + "</n>";
    // The copy name is printed only while the note has no protocol.
    if (semProtocolo)
        linha += ViaConsumidor ? "|Via Consumidor" : "|Via Empresa";
    // The bold opened here is closed inside linha, right after the date, so the copy name that may
    // follow prints in normal weight.
    std::string s = "</ce>" + C() + "<n>" + W(partes(linha), m) + CRLF;
    // An offline note still waiting for authorization has no protocol to show, so the block is
    // skipped. It comes back by itself once the protocol is filled in.
    if (!(FpNFe->Ide.tpEmis == teOffLine && semProtocolo)) {
        s += C() + W(partes("<n>Protocolo de Autorização:</n>|" + Lit(Trim(prot.nProt))), m) + CRLF;
        if (prot.dhRecbto != 0)
            s += C() + W(partes("<n>Data de Autorização</n>|" + DataHora(prot.dhRecbto, "dhRecbto")), m) + CRLF;
    }
    return s + "</fn>";
}

// Joins the tax authority's notes and the message of the authorization reply. When both are blank
// the result is empty, which the stacked receipt uses to print nothing.
std::string TQvNFeDANFeESCPOS::TextoInformacoesFisco() const
{
    std::string s;
    const std::string fisco = Trim(FpNFe->InfAdic.infAdFisco);
    if (!fisco.empty())
        s += C() + Lit(fisco, CaractereQuebraDeLinha(), CRLF) + CRLF;
    const std::string msg = Trim(FpNFe->procNFe.xMsg);
    if (!msg.empty())
        s += C() + Lit(msg) + CRLF;
    return s;
}

// With comProtocolo the code gets a heading and the protocol below it. The event slip asks for
// this because it does not use TextoIdentificacao; the receipts do, and would print the protocol
// twice.
std::string TQvNFeDANFeESCPOS::TextoQRCode(const std::string& qr, bool comProtocolo) const
{
    std::string s;
    if (comProtocolo)
        s += "</fn></linha_simples>" + CRLF + "</ce>Consulta via leitor de QR Code" + CRLF;
    // The module width follows the printer's setting. The code text passes through the literal
    // conversion so that a "<" in it cannot end the tag early.
    s += "<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>"
         + std::to_string(FPosPrinter->QRCode.LarguraModulo) + "</qrcode_largura><qrcode>" + Lit(qr) + "</qrcode>"
         + CRLF;
    if (comProtocolo) {
        const TProcNFe& prot = FpNFe->procNFe;
        s += C() + "Protocolo de Autorização" + CRLF;
        s += C() + Lit(Trim(prot.nProt)) + " " + (prot.dhRecbto != 0 ? DataHora(prot.dhRecbto, "dhRecbto") : "")
             + "</fn>" + CRLF;
        s += "</linha_simples>" + CRLF;
    }
    return s;
}

void TQvNFeDANFeESCPOS::MontarObservacoes()
{
    const TInfAdic& inf = FpNFe->InfAdic;
    const std::string quebra = CaractereQuebraDeLinha();
    // This setting governs the obsCont entries only; the complementary text below prints whenever
    // it has content.
    if (ImprimeInfContr)
        for (int i = 0; i < inf.obsCont.Count(); ++i)
            Adicionar(C() + Lit(Trim(inf.obsCont[i].xCampo) + ": " + Trim(inf.obsCont[i].xTexto), quebra, CRLF));
    if (!Trim(inf.infCpl).empty())
        Adicionar(C() + Lit(inf.infCpl, quebra, CRLF));
    const TEntrega& e = FpNFe->Entrega;
    // The delivery block has to stay last in this method: a note without a delivery street leaves
    // here, so code added below would be skipped for it.
    if (e.xLgr.empty())
        return;
    const int n = N();
    std::string s = C() + "INFORMAÇÕES SOBRE A ENTREGA" + CRLF;
    if (!Trim(e.xNome).empty())
        s += W(Lit(Trim(e.xNome)), n) + CRLF;
    const std::string endereco = Trim(Trim(e.xLgr) + " " + Trim(e.nro) + " " + Trim(e.xCpl) + " " + Trim(e.xBairro)
                                      + " " + Trim(e.xMun) + " " + Trim(e.UF));
    if (!endereco.empty())
        s += C() + W(Lit(endereco), n) + CRLF;
    Adicionar(s);
}

void TQvNFeDANFeESCPOS::MontarTributos()
{
    const int n = N();
    if (ImprimeTributos == trbNenhum)
        return;
    // The split by level comes from properties set on this object, not from the note. If they sum
    // to zero, the separate layout falls through to the total in the note. Values of 3, 2 and 0
    // print a total of 5 and then each part, including the zero.
    const double fed = vTribFed.toDouble(), est = vTribEst.toDouble(), mun = vTribMun.toDouble();
    if (ImprimeTributos == trbSeparadamente && fed + est + mun > 0) {
        Adicionar(C()
                  + W("Tributos Incidentes Lei Federal 12.741/12 - Total R$ " + V(fed + est + mun) + " Federal R$ "
                          + V(fed) + " Estadual R$ " + V(est) + " Municipal R$ " + V(mun),
                      n));
        return;
    }
    const double total = FpNFe->Total.ICMSTot.vTotTrib.toDouble();
    if (total > 0)
        Adicionar(C() + W("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + V(total), n));
}

// Ends the slip by cutting the paper, or by feeding lines where cutting is off, so it must be the
// last call of a callback. It does not read FpNFe, which the voiding slip relies on.
void TQvNFeDANFeESCPOS::MontarRodape()
{
    if (!Sistema.empty())
        Adicionar("</ce>" + C() + W(Lit(Sistema), N()));
    if (!Site.empty())
        Adicionar("</ce>" + C() + W(Lit(Site), N()));
    Adicionar(FPosPrinter->CortaPapel ? "</corte>" : "</pular_linhas>");
}

// ------------------------------------------------------------------ event

void TQvNFeDANFeESCPOS::ImprimirEVENTO(const TNFe* ANFe) { ImprimirDANFECancelado(ANFe); }

void TQvNFeDANFeESCPOS::ImprimirDANFECancelado(const TNFe* ANFe)
{
    NotaDaImpressao(ANFe, "XML da NFe não informado, obrigatório para o modelo ESCPOS");
    // Needed even after the note was found: a note passed in as an argument does not require the
    // component, but the event is read from it.
    if (!QvNFe())
        throw std::runtime_error("Componente QvNFe não atribuído");
    if (QvNFe()->EventoNFe().Evento.Count() == 0)
        throw std::runtime_error("Arquivo de Evento não informado!");
    // Only the first loaded event is printed, even when there are more. The reference stays valid
    // for the callback because Montar runs it before returning.
    const TInfEventoCollectionItem& evento = QvNFe()->EventoNFe().Evento[0];
    Montar(
        [&] {
            MontarCabecalho();
            MontarCabecalhoEvento(evento);
            Adicionar(TextoConsumidor(false));
            MontarDetalheEvento(evento);
            Adicionar(TextoQRCode(ConteudoQRCode(), true));
            MontarRodape();
        },
        NumCopias(), false);
}

void TQvNFeDANFeESCPOS::MontarCabecalhoEvento(const TInfEventoCollectionItem& evento)
{
    const TInfEvento& ev = evento.InfEvento;
    const TRetInfEvento& ret = evento.RetInfEvento;
    Adicionar("</fn></ce><n>Nota Fiscal para Consumidor Final</n>");
    Adicionar("Número: " + NumeroDaNota() + " Série: " + ZerosAEsquerda(FpNFe->Ide.serie, 3));
    Adicionar("Emissão: " + DataHora(FpNFe->Ide.dEmi, "dhEmi") + "</n>");
    if (FpNFe->Total.ICMSTot.vNF.toDouble() > 0)
        Adicionar("Valor Documento: R$ " + TextoValorBr(FpNFe->Total.ICMSTot.vNF.toDouble()) + "</n>");
    Adicionar(" ");
    Adicionar(C() + "CHAVE ACESSO");
    Adicionar(ChaveEmBlocos(SoNumerais(FpNFe->infNFe.ID)));
    Adicionar("</linha_simples>");
    Adicionar("</fn><n>EVENTO</n>");
    // Labels are padded to 11 columns, one more than the longest, such as "Descrição:", so the
    // values line up. A longer label would need a larger width.
    auto campo = [](const char* rotulo, const std::string& valor) { return AjustarDireita(rotulo, 11) + valor; };
    Adicionar("</fn></ae>" + campo("Evento:", ev.TipoEvento()));
    Adicionar(campo("Descrição:", Lit(ev.DescEvento())));
    Adicionar(campo("Orgão:", std::to_string(ev.cOrgao())));
    // The environment is taken from the reply to the event, not from the request.
    Adicionar(campo("Ambiente:", ret.tpAmb == taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUCAO"));
    Adicionar(campo("Emissão:", TextoDataHoraBr(HoraComoNoEvento(evento, ev.dhEvento, "dhEvento"))));
    Adicionar(campo("Sequencia:", std::to_string(ev.nSeqEvento)));
    Adicionar(campo("Versão:", Lit(ev.versaoEvento)));
    Adicionar(campo("Status:", Lit(ret.xMotivo)));
    Adicionar(campo("Protocolo:", Lit(ret.nProt)));
    Adicionar(campo("Registro:", TextoDataHoraBr(HoraComoNoEvento(evento, ret.dhRegEvento, "dhRegEvento"))));
    Adicionar("</linha_simples>");
}

// A justification takes precedence over a correction text, and an event with neither adds nothing
// here.
void TQvNFeDANFeESCPOS::MontarDetalheEvento(const TInfEventoCollectionItem& evento)
{
    const TDetEvento& d = evento.InfEvento.detEvento;
    if (!d.xJust.empty()) {
        Adicionar("</linha_simples>");
        Adicionar("</fn></ce><n>JUSTIFICATIVA</n>");
        Adicionar("</fn></ae>" + Lit(d.xJust));
    } else if (!d.xCorrecao.empty()) {
        Adicionar("</linha_simples>");
        Adicionar("</fn></ce><n>CORREÇÃO</n>");
        Adicionar("</fn></ae>" + Lit(d.xCorrecao));
    }
}

// ------------------------------------------------------------------ voiding

void TQvNFeDANFeESCPOS::ImprimirINUTILIZACAO(const TNFe* ANFe)
{
    // Does not use NotaDaImpressao, because a voiding slip may be printed without a note and that
    // method would throw. Assigning a null argument also drops the note of the previous print, so
    // the header is not printed with old data.
    FpNFe = ANFe;
    if (!ANFe) {
        if (!QvNFe())
            throw std::runtime_error("Componente QvNFe não atribuído");
        if (QvNFe()->NotasFiscais().Count() > 0)
            FpNFe = &QvNFe()->NotasFiscais().Items(0).NFe();
    }
    // Also reached when a note was passed in: the voiding data comes from the component in either
    // case.
    if (!QvNFe())
        throw std::runtime_error("Objeto de inutilização não atribuído.");
    Montar(
        [this] {
            MontarTituloInutilizacao();
            // FpNFe may be null here. The header is the only part that reads it, so anything added
            // to this slip that uses the note belongs inside this test.
            if (FpNFe) {
                MontarCabecalho();
                Adicionar("</linha_simples>");
            }
            MontarDadosInutilizacao();
            MontarRodape();
        },
        NumCopias(), false);
}

void TQvNFeDANFeESCPOS::MontarTituloInutilizacao()
{
    Adicionar("</ce>" + C() + "<n>" + W("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", N()) + "</n>");
    Adicionar("</ae> Não possui valor fiscal, simples representação do fato indicado abaixo.");
    Adicionar("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA");
    Adicionar("</linha_simples>");
}

void TQvNFeDANFeESCPOS::MontarDadosInutilizacao()
{
    const TRetInutNFe& r = QvNFe()->InutNFe().RetInutNFe;
    // Wide enough for the longest label, "NUM. INUTILIZADA:", which has 17 characters, plus one
    // blank.
    auto campo = [](const char* rotulo, const std::string& valor) { return AjustarDireita(rotulo, 18) + valor; };
    // Stays empty when the reply names neither environment.
    std::string ambiente;
    if (r.tpAmb == taProducao)
        ambiente = "PRODUÇÃO";
    else if (r.tpAmb == taHomologacao)
        ambiente = "HOMOLOGAÇÃO - SEM VALOR FISCAL";
    Adicionar("</fn></ce><n>INUTILIZAÇÃO</n>");
    Adicionar("</fn></ae>" + campo("ÓRGÃO:", std::to_string(r.cUF)));
    Adicionar(campo("AMBIENTE:", ambiente));
    Adicionar(campo("ANO:", std::to_string(r.ano)));
    Adicionar(campo("MODELO:", std::to_string(r.Modelo)));
    Adicionar(campo("SERIE:", std::to_string(r.Serie)));
    // Prints the range with both ends included, so a single voided number appears as "10 a 10".
    Adicionar(campo("NUM. INUTILIZADA:", std::to_string(r.nNFIni) + " a " + std::to_string(r.nNFFin)));
    Adicionar(campo("STATUS:", std::to_string(r.cStat) + " - " + Lit(r.xMotivo)));
    Adicionar(campo("NÚM. PROTOCOLO:", Lit(r.nProt) + " " + TextoDataHoraBr(r.dhRecbto)));
    Adicionar("</linha_simples>");
    if (!r.xJust.empty()) {
        Adicionar("</fn></ce><n>JUSTIFICATIVA</n>");
        Adicionar("</fn></ae>" + Lit(r.xJust));
        Adicionar("</linha_simples>");
    }
}

// ------------------------------------------------------------------ green receipt and report

void TQvNFeDANFeESCPOS::ImprimirCupomVerde(const std::string& QRCode, const std::string& MsgRodape, const TNFe* ANFe)
{
    // The note supplies the key and the identification text, while the code text and the footer
    // message come from the caller.
    NotaDaImpressao(ANFe);
    Montar(
        [&] {
            Adicionar("<n>" + SoNumerais(FpNFe->infNFe.ID) + "</n>");
            Adicionar(" ");
            // Normalized first so that the line count used for the height matches the text that is
            // queued.
            const std::string direita = NormalizarLinhas(TextoIdentificacao(true));
            const int t = FPosPrinter->CalcularAlturaTexto(static_cast<int>(Linhas(direita).size()));
            AdicionarRegioes(TextoQRCode(QRCode, false), direita, t, t);
            Adicionar("</ce>" + C() + Lit(MsgRodape));
            MontarRodape();
        },
        1, false);
}

// Prints lines prepared by the caller and needs no note. They go to the buffer without the literal
// conversion, so tags in them keep their effect; text from outside has to be converted by the
// caller. Unlike the other prints, this one passes true for pulaLinha.
void TQvNFeDANFeESCPOS::ImprimirRelatorio(const QStringList& ATexto, int AVias, bool ACortaPapel, bool ALogo)
{
    Montar(
        [&] {
            Adicionar(std::string("</zera>") + (ALogo ? "</ce></logo>" : "") + "</ae>");
            FPosPrinter->Buffer << ATexto;
            Adicionar(ACortaPapel ? "</corte>" : "</pular_linhas>");
        },
        AVias, true);
}

} // namespace qvfiscal
