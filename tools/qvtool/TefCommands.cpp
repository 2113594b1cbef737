#include "tools/qvtool/TefCommands.h"

#include "platform/tef/CampoTef.h"
#include "platform/tef/TefClient.h"

#include <ostream>

namespace qvtool {

namespace {

// The card client's kinds of entry by name.
qvtef::TefTipoEntrada TipoDeEntrada(const std::string& nome)
{
    using qvtef::TefTipoEntrada;
    const struct {
        const char* nome;
        TefTipoEntrada tipo;
    } tipos[] = {{"todos", TefTipoEntrada::tedTodos},
                 {"leitura", TefTipoEntrada::tedApenasLeitura},
                 {"numerico", TefTipoEntrada::tedNumerico},
                 {"alfabetico", TefTipoEntrada::tedAlfabetico},
                 {"alfanumerico", TefTipoEntrada::tedAlfaNum}};
    for (const auto& t : tipos)
        if (nome == t.nome)
            return t.tipo;
    throw UsageError{"kind of entry: todos, leitura, numerico, alfabetico or alfanumerico, not \"" + nome + "\""};
}

} // namespace

void registerTefCommands(CommandRegistry& registry)
{
    registry.add({"MascaraCampoTEF", "<mask> <keys> [todos|leitura|numerico|alfabetico|alfanumerico]",
                  "what the card client's field prompt shows for the typed keys, and its answer",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 2, 3);
                      qvtef::CampoTef campo;
                      campo.fMascara = QString::fromStdString(a[0]);
                      const auto entrada = TipoDeEntrada(a.size() > 2 ? a[2] : "todos");
                      campo.TipoCampo = qvtef::CampoTef::TipoDoCampo(campo.fMascara, static_cast<int>(entrada));
                      QString texto = campo.AoMostrar();
                      for (QChar tecla : QString::fromStdString(a[1]))
                          if (campo.AceitaTecla(tecla))
                              texto = campo.AoMudar(texto + tecla);
                      const QString resposta = campo.RespostaDe(texto);
                      out << "mostra=" << texto.toStdString() << '\n' << "resposta=" << resposta.toStdString() << '\n';
                      const QString erro = campo.ErroDeTamanho(resposta);
                      if (!erro.isEmpty())
                          out << "aviso=" << erro.toStdString() << '\n';
                      return 0;
                  }});
}

} // namespace qvtool
