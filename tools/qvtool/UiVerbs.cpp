// The verbs qvtool hands to qvtool-ui: one row per verb whose routine needs
// Qt Gui, Widgets or Network.
#include "tools/qvtool/CommandRegistry.h"

#include <stdexcept>

namespace qvtool {

const std::vector<VerbDescription>& uiVerbs()
{
    static const std::vector<VerbDescription> verbs = {
        {"MostraAlerta", "<texto> <tipo> <ENTER|ESC>",
         "shows the alert (offscreen), answers it with the key and prints whether it was confirmed"},
        {"CorTexto", "<texto>",
         "reads a stored colour text (a name such as clRed or clWindow, a decimal number or $ with eight hex "
         "figures 00BBGGRR) and prints its red, green and blue and the text it is written as"},
        {"DANFE", "<note.xml> <out.pdf> [retrato|etiqueta|paisagem|simplificado|simplificado-etiqueta]",
         "writes the DANFE of the note file as PDF in the layout given (retrato, the default; etiqueta: the 110 mm "
         "label; paisagem: sideways A4; simplificado: the 90 mm strip, also as a label)"},
        {"ImprimirEvento", "<procEventoNFe.xml> [nota.xml] <saída.pdf>",
         "writes the A4 print-out of the event record as PDF, with the issuer and recipient of the note when given"},
        {"ImprimirInutilizacao", "<procInutNFe.xml> <saída.pdf>",
         "writes the A4 print-out of the number-voiding record as PDF"},
        {"DANFCe", "<nota.xml> <saída.pdf> [80mm|a4] [largura] [normal|resumido|cancelado] [qrlateral]",
         "writes the DANFCe of the note file as PDF on a roll (80mm, the default; width in pixels, 302 for 80 mm) "
         "or on A4, in full, summary or as the cancelled print-out; on the roll, qrlateral prints the QR code "
         "beside the consumer lines"},
        {"DANFCeESCPOS", "<nota.xml> <saída|impressora|-> [modelo 0-10] [colunas normais] [resumido]",
         "composes the DANFCe of the note file for a receipt printer (model by the settings' index, 4 = Epson; "
         "48 normal columns by default) and sends the bytes raw to a CUPS queue, a device, a file (a name with "
         "\"/\") or standard output (-)"},
        {"PayerCorpo",
         "login <e-mail> <-|env:VAR> | payment <valor> [<método> <tipo> <subtipo> [<documento>]] | "
         "cancel <idPayer> <authorizerId>",
         "prints the exact body a request to the Payer Checkout agent sends (the login's password from standard "
         "input or an environment variable, never from the command line)"},
        {"TefArquivoVenda", "<pasta> <valor> [<comando>] [<cnpj>] [<espera s>]",
         "runs one sale through the file-exchange card program of the folder (the command started there) and "
         "prints the answer record and whether it was approved"},
        {"LojaDemo", "<program folder> <certificado.pfx> <senha|-|env:VAR> [QvNFeServicos.ini]",
         "opens the program folder's databases as the program's start does (making them when new), seeds the "
         "demonstration shop when the shop has no data of its own (the issuer with the certificate, products, "
         "clients, payment forms, the operator CAIXA with password 1234) and, with a services list, points the "
         "workstation's Internet probe at the tax authority on 127.0.0.1 it names"},
        {"ResumoTurnoPDF", "<program folder> <turno> <saída.pdf>",
         "writes the shift summary report of the program folder's databases as PDF"},
        {"MontarNFCe", "<program folder> <venda> [xml]",
         "builds the NFC-e of the recorded sale (cupom.numero) of the program folder's databases with the next note "
         "number and prints its model as path=value lines, or its XML followed by the writer's alert lines; "
         "nothing is signed, stored or sent"},
        {"CalcularItemNFe",
         "<name=value>... (qtde valor desconto ipi incluir_ipi=s icms reducao destino mva cst pis cofins fcp "
         "partilha tributos frete_icms frete_st)",
         "computes the values of one NF-e item as the item form does (ABNT rounding to 2 decimals at each step) "
         "and prints each one as name=value"},
        {"MontarNFe", "<program folder> <numero>",
         "builds the NF-e (model 55) of the document (nfe.numero) of the program folder's databases and prints its "
         "XML followed by the writer's alert lines; nothing is numbered, signed, stored or sent"},
        {"ExportarContabilidade", "<program folder> <yyyy-mm> [salvar] [enviar <address>]",
         "runs the accountant export of the month on the program folder's databases (cancellations and voidings "
         "included): the zip volumes and the NFC-e list PDF under xml_temp, the saved copies and the e-mail when "
         "asked; prints the attachments, the files left out, the folder and the e-mail's outcome"},
        {"ImportarXMLNFCe", "<program folder> <folder>",
         "imports the NFC-e XML files of the folder into the program folder's databases (only this shop's "
         "authorized notes not yet there, each file on its own) and prints each file's outcome"},
        {"EmitirNFCe", "<program folder> <venda> [numero]",
         "issues the NFC-e of the recorded sale of the program folder's databases as the sales screen does (the next "
         "note number, or the one given), against the tax authority of the folder's settings and services list, and "
         "prints the result record and the stored XML file; the operator's alerts go to the error stream"},
        {"PendenciasNFCe", "<program folder>",
         "runs the sweep of the NFC-e notes left pending on the program folder's databases as the program's start-up "
         "does (queries, resends, cancellations and voidings at the tax authority of the folder's settings) and "
         "prints each note of the last five days as \"<number> <series> <state>\"; the operator's alerts go to the "
         "error stream"},
        {"InutilizarNFCe", "<program folder> <serie> <numero> <justificativa>",
         "voids one NFC-e number of the series at the tax authority as the voiding screen does (a justification of "
         "16 to 255 characters), records it and prints its row as \"<number> <series> <state>\"; exit 1 when the "
         "number was not voided, the operator's alerts going to the error stream"},
        {"CupomPedidoPDF", "<program folder> <venda> <saída.pdf>",
         "writes the full-page receipt (order) of the recorded sale of the program folder's databases as PDF"},
        {"ResumoMovimentoHTML", "<d1 yyyy-mm-dd> <d2 yyyy-mm-dd> <saída.htm>",
         "writes the movement summary of the days d1 to d2 (d2 at most today) as HTML, for the databases of the "
         "program folder in the current directory"},
        {"RequisicaoLAN", "<ATIVO|PATH|RECTXT|ENVIO|DOWNLOAD|UPLOAD> [pasta] [arquivo] [texto|origem]",
         "request line of the LAN file protocol (refused values: an error)"},
        {"LerTag", "<tag> <xml>", "text of the first element <tag> of an answer"},
        {"TestaPorta", "<host> <port> [<time-out ms>]",
         "True when a TCP connection is accepted within the time-out (1000 ms)"},
        {"TemInternet", "[<host> [<port>]]", "True when one of three 200 ms probes connects (default 1.1.1.1:80)"},
        {"ChaveTemporal", "[<yyyy-mm-ddThh:mm:ss.zzz>]",
         "key of the maker's XML requests (now, or at the moment given)"},
        {"ConsultaCEP", "<cep> <uf> [<host[:port]> [<public base address>]]",
         "definido|cep|logradouro|complemento|bairro|cidade|uf|latitude|longitude"},
        {"ConsultaProdutoPelaBarra", "<barcode> [<host[:port]>]",
         "definido|descricao|un|barra|marca|ref|ncm|cest from the maker's product service"},
        {"PinPadAbecs", "<port> <image file>",
         "opens the ABECS pin pad on the serial port, asks its display and media types, loads the image as the "
         "logo and shows it, then closes it; prints each command with its status; exit 0 only when every step "
         "succeeded"},
        {"ExportarBalanca", "<program folder> <model 0-8|name> <output folder>",
         "writes the label scales' item files of the model (as the scale export screen's list: 0 Filizola … 8 "
         "ToledoMGV5 v.1) for the program folder's catalogue into the output folder, giving scale codes as the "
         "screen does; prints the files written; exit 0 only when files were written"},
        {"LerCompraNFe", "<procNFe.xml> [<ICP-Brasil roots .pem>]",
         "reads a supplier's authorized NF-e and prints what the purchase import would write (supplier, header, "
         "items with their unit cost, installments), or why it would refuse the note; the signer is judged against "
         "the roots given (else the program folder's CA_Servidores.pem); no database is opened"},
        {"HistoricoNCM", "<barcode> [<host[:port]>]",
         "NCM history of a barcode: ncm|cest|qtde_vendas|qtde_unidades|operacao|descricao_operacao a row"},
    };
    return verbs;
}

void addUiCommand(CommandRegistry& r, const std::string& name,
                  std::function<int(const Args& args, std::ostream& out, std::ostream& err)> run)
{
    for (const VerbDescription& v : uiVerbs())
        if (name == v.name) {
            r.add({v.name, v.usage, v.summary, std::move(run)});
            return;
        }
    throw std::logic_error("qvtool: " + name + " is not listed among the verbs of qvtool-ui");
}

void addOneLineUiCommand(CommandRegistry& r, const std::string& name, std::size_t min, std::size_t max,
                         std::function<std::string(const Args&)> body)
{
    addUiCommand(r, name, oneLineRoutine(min, max, std::move(body)));
}

} // namespace qvtool
