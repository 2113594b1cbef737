#include "settings/SettingsPickers.h"

namespace SettingsPickers {
namespace {
CityPicker& city()
{
    static CityPicker p;
    return p;
}
CfopPicker& cfop()
{
    static CfopPicker p;
    return p;
}
CodePicker& code()
{
    static CodePicker p;
    return p;
}
OperationPicker& operation()
{
    static OperationPicker p;
    return p;
}
} // namespace

void setCityPicker(CityPicker picker) { city() = std::move(picker); }
bool pickCity(DataSet& tblcidades, const QString& filtro) { return city() && city()(tblcidades, filtro); }
void setCfopPicker(CfopPicker picker) { cfop() = std::move(picker); }
QString pickCfop() { return cfop() ? cfop()() : QString(); }
void setCodePicker(CodePicker picker) { code() = std::move(picker); }
QString pickCode(int tipo, int modalidade) { return code() ? code()(tipo, modalidade) : QString(); }
void setOperationPicker(OperationPicker picker) { operation() = std::move(picker); }
std::optional<int> pickOperation() { return operation() ? operation()() : std::nullopt; }

} // namespace SettingsPickers
