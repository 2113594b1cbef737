#pragma once
// The pickers the settings tabs open that belong to other subsystems, reached
// through hooks their owners install at start-up (tests install scripted
// fakes). Without a hook a picker chooses nothing.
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
bool pickCity(DataSet& tblcidades, const QString& filtro);

// The CFOP picker (Tfrmbuscacfop): the chosen CFOP code, "" when cancelled.
using CfopPicker = std::function<QString()>;
void InstalarSeletorCfop(CfopPicker picker);
QString pickCfop();

// The tax-code picker (Tfrmbuscacsosn): tipo 0 ICMS codes (CSOSN under the
// regime 0 "Simples", CST under 1 "Geral"), tipo 1 PIS/COFINS CST codes; the
// chosen code, "" when cancelled.
using CodePicker = std::function<QString(int tipo, int modalidade)>;
void InstalarSeletorCodigo(CodePicker picker);
QString pickCode(int tipo, int modalidade);

// The operation-model picker "Seleção de operações" (Tfrmbuscaoperacao): the
// chosen `operacao.codigo`, nothing when cancelled.
using OperationPicker = std::function<std::optional<int>()>;
void InstalarSeletorOperacao(OperationPicker picker);
std::optional<int> pickOperation();

// The tab-card report (Tqrcartaoprevenda) previewed with these cards, each
// its number and its barcode. Without it nothing is shown.
using CardReport = std::function<void(const QList<QPair<int, QString>>& cartoes)>;
void InstalarRelatorioCartoes(CardReport report);
// False when no report is installed.
bool showCardReport(const QList<QPair<int, QString>>& cartoes);

// The camera capture window (CapturaFoto, "Captura imagem da WEB CAM"): a
// picture into the file given. False when no capture is installed.
using CameraCapture = std::function<void(const QString& arquivo)>;
void InstalarCapturaCamera(CameraCapture capture);
bool captureCamera(const QString& arquivo);

} // namespace SettingsPickers
