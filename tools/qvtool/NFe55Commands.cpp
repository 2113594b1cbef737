// The NF-e (model 55) that a document of the NF-e tables of a program folder
// would send, built as the program builds it: its unsigned XML followed by
// the writer's alert lines (nothing is numbered, signed, stored or sent).
// And the item tax computation of the item form, from values typed on the
// shell, so an accountant's case can be checked without the screen.
#include "tools/qvtool/NFe55Commands.h"

#include "core/NumberText.h"
#include "fiscal/services/QvNFe.h"
#include "nfe55/ItemTax.h"
#include "nfe55/MontagemNFe.h"
#include "tools/qvtool/ModuloFiscal.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <map>
#include <ostream>

namespace qvtool {

namespace {

// "name=value" arguments into the computation's input; a number takes "," or
// "." as its decimal point.
ItemTaxInput EntradaDoItem(const Args& args)
{
    // A field whose name is not among the arguments keeps the value ItemTaxInput starts with, and
    // a name given twice keeps its last value.
    ItemTaxInput in;
    // The three maps hold pointers into this very input object, so they have to stay local to the
    // call. The shell spelling can differ from the field, as reducao_st, which fills
    // reducaoSTPerc. A new numeric field needs just one more entry here.
    const std::map<std::string, double*> numeros{{"qtde", &in.qtde},
                                                 {"valor", &in.valor},
                                                 {"desconto", &in.descontoPerc},
                                                 {"ipi", &in.ipiPerc},
                                                 {"icms", &in.icmsPerc},
                                                 {"reducao", &in.reducaoPerc},
                                                 {"reducao_st", &in.reducaoSTPerc},
                                                 {"pcredsn", &in.creditoSNPerc},
                                                 {"destino", &in.destinoPerc},
                                                 {"mva", &in.mvaPerc},
                                                 {"pis", &in.pisPerc},
                                                 {"cofins", &in.cofinsPerc},
                                                 {"fcp", &in.fcpPerc},
                                                 {"partilha", &in.partilhaDestinoPerc},
                                                 {"tributos", &in.tributosPerc},
                                                 {"diferimento", &in.diferimentoPerc},
                                                 {"rateio", &in.rateio}};
    const std::map<std::string, QString*> codigos{
        {"cst", &in.cst}, {"cst_ipi", &in.cstIpi}, {"cst_pis_cofins", &in.cstPisCofins}};
    // Flags are lenient where numbers are strict: 1, s and sim, in any letter case, switch the
    // flag on, and other text switches it off without an error.
    const std::map<std::string, bool*> marcas{{"incluir_ipi", &in.incluirIpi},
                                              {"rateio_na_base_icms", &in.rateioNaBaseIcms},
                                              {"rateio_na_base_st", &in.rateioNaBaseST},
                                              {"simples", &in.simples},
                                              {"consumidor_outra_uf", &in.consumidorOutraUF}};
    for (const std::string& a : args) {
        // The cut is at the first equals sign, so a later one stays in the value. With "icms=17,5"
        // the name is icms and the value 17,5, which is stored as 17.5.
        const auto igual = a.find('=');
        if (igual == std::string::npos)
            throw UsageError{"not name=value: \"" + a + "\""};
        const std::string nome = a.substr(0, igual);
        // Blanks around the value are dropped but the name is taken as typed, so "icms =18" ends
        // as an unknown value.
        const QString valor = QString::fromStdString(a.substr(igual + 1)).trimmed();
        if (const auto c = codigos.find(nome); c != codigos.end()) {
            *c->second = valor;
        } else if (const auto m = marcas.find(nome); m != marcas.end()) {
            *m->second = valor == u"1" || valor.toLower() == u"s" || valor.toLower() == u"sim";
        } else if (const auto n = numeros.find(nome); n != numeros.end()) {
            bool ok = false;
            *n->second = QString(valor).replace(u',', u'.').toDouble(&ok);
            if (!ok)
                throw UsageError{"not a number: \"" + a + "\""};
        } else {
            // Unknown names are an error rather than ignored, since a misspelt rate would
            // otherwise leave its field unset and still give a plausible result.
            throw UsageError{"unknown value: \"" + nome + "\""};
        }
    }
    return in;
}

} // namespace

// Arguments rejected by the handlers leave as UsageError; a handler that reaches its end returns
// 0.
void registerNFe55Commands(CommandRegistry& registry)
{
    addUiCommand(registry, "CalcularItemNFe", [](const Args& a, std::ostream& out, std::ostream&) {
        // Without this check an empty call would compute an item made of nothing but the starting
        // values.
        if (a.empty())
            throw UsageError{"no value given"};
        const ItemTaxResult r = calc(EntradaDoItem(a));
        // An array instead of a map, so the lines come out in the order written here. The money
        // results are turned into double for the common formatting, while pCredSN and the two
        // sharing percentages are listed without that conversion.
        const std::pair<const char*, double> valores[] = {{"bruto", r.bruto.toDouble()},
                                                          {"desconto", r.desconto.toDouble()},
                                                          {"liquido", r.liquido.toDouble()},
                                                          {"tributos", r.tributos.toDouble()},
                                                          {"base_ipi", r.baseIpi.toDouble()},
                                                          {"ipi", r.ipi.toDouble()},
                                                          {"base_icms", r.baseIcms.toDouble()},
                                                          {"icms", r.icms.toDouble()},
                                                          {"base_icms_nota", r.baseIcmsNota.toDouble()},
                                                          {"icms_nota", r.icmsNota.toDouble()},
                                                          {"pcredsn", r.pCredSN},
                                                          {"credito_sn", r.creditoSN.toDouble()},
                                                          {"icms_destino", r.icmsDestino.toDouble()},
                                                          {"diferenca", r.diferenca.toDouble()},
                                                          {"base_st", r.baseST.toDouble()},
                                                          {"icms_st", r.icmsST.toDouble()},
                                                          {"total_item", r.totalItem.toDouble()},
                                                          {"pis", r.pis.toDouble()},
                                                          {"cofins", r.cofins.toDouble()},
                                                          {"fcp", r.fcp.toDouble()},
                                                          {"base_pis_cofins", r.basePisCofins.toDouble()},
                                                          {"partilha_destino_perc", r.partilhaDestinoPerc},
                                                          {"partilha_destino", r.partilhaDestino.toDouble()},
                                                          {"partilha_origem_perc", r.partilhaOrigemPerc},
                                                          {"partilha_origem", r.partilhaOrigem.toDouble()}};
        // The one yes or no result is printed ahead of the table, which holds only numbers.
        out << "substituicao=" << (r.substituicao ? "sim" : "nao") << '\n';
        // Percentages go through the same formatting as amounts, so their finer digits are not
        // shown separately.
        for (const auto& [nome, v] : valores)
            out << nome << '=' << FormataNumero(v, 2).toStdString() << '\n';
        return 0;
    });

    addUiCommand(registry, "MontarNFe", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 2);
        bool ok = false;
        // The whole text has to be a number from 1 up: "12a", an empty text and "0" are refused
        // here, before the databases are opened.
        const int numero = QString::fromStdString(a[1]).toInt(&ok);
        if (!ok || numero < 1)
            throw UsageError{"not a document number: \"" + a[1] + "\""};
        // Locals end in reverse order, so modulo goes before bancos, and both are still alive
        // while the note is read and printed below. Keep this order when adding another local that
        // depends on them.
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        const ModuloFiscal modulo;
        // The call hands nothing back. The result is picked up afterwards as item 0 of the note
        // list in dmfiscal(), so the note can only be read after this line.
        MontarNFe(numero);
        qvfiscal::NotaFiscal& nota = dmfiscal().nfe().NotasFiscais().Items(0);
        out << nota.XMLOriginal() << '\n';
        out << nota.Alertas();
        // The alerts may come with or without a final line break, and one is added only where it
        // is lacking. The test for empty has to come first because back() on an empty string is
        // undefined.
        if (!nota.Alertas().empty() && nota.Alertas().back() != '\n')
            out << '\n';
        return 0;
    });
}

} // namespace qvtool
