#pragma once
// The hooks of `settings`: the pickers its tabs open (SettingsPickers.h) and
// the tabs later rooms add to the window (`Tfrmconfigdados::InstalarPagina`).
// Each is filled by its `Instalar…`, only from ProgramStartup (tests install
// fakes); the headers that use them include this one.
#include "core/Ganchos.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class DataSet;

namespace SettingsPickers {

// The municipality picker (Tfrmbuscacidade) over `tblcidades` with this
// filter: true when the operator chose a row (left current in the table).
using CityPicker = std::function<bool(DataSet& tblcidades, const QString& filtro)>;
void InstalarSeletorMunicipio(CityPicker picker);

// The CFOP picker (Tfrmbuscacfop): the chosen CFOP code, "" when cancelled.
using CfopPicker = std::function<QString()>;
void InstalarSeletorCfop(CfopPicker picker);

// The tax-code picker (Tfrmbuscacsosn): tipo 0 ICMS codes (CSOSN under the
// regime 0 "Simples", CST under 1 "Geral"), tipo 1 PIS/COFINS CST codes; the
// chosen code, "" when cancelled.
using CodePicker = std::function<QString(int tipo, int modalidade)>;
void InstalarSeletorCodigo(CodePicker picker);

// The operation-model picker "Seleção de operações" (Tfrmbuscaoperacao): the
// chosen `operacao.codigo`, nothing when cancelled.
using OperationPicker = std::function<std::optional<int>()>;
void InstalarSeletorOperacao(OperationPicker picker);

// The tab-card report (Tqrcartaoprevenda) previewed with these cards, each
// its number and its barcode. Without it nothing is shown.
using CardReport = std::function<void(const QList<QPair<int, QString>>& cartoes)>;
void InstalarRelatorioCartoes(CardReport report);

// The camera capture window (CapturaFoto, "Captura imagem da WEB CAM"): a
// picture into the file given. False when no capture is installed.
using CameraCapture = std::function<void(const QString& arquivo)>;
void InstalarCapturaCamera(CameraCapture capture);

} // namespace SettingsPickers

ListaDeGanchos GanchosDosSeletoresDasConfiguracoes();
ListaDeGanchos GanchosDasPaginasDasConfiguracoes();

// All of them.
ListaDeGanchos GanchosDasConfiguracoes();
