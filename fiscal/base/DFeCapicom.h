#pragma once
// The crypt back-end that stored settings name cryCapicom: the same folder
// store as cryWinCrypt (the COM objects of the Windows build have no place
// here), under its own class name.
#include "fiscal/base/DFeWinCrypt.h"

namespace qvfiscal {

class TDFeCapicom : public TDFeWinCrypt {
public:
    explicit TDFeCapicom(TDFeSSL& ADFeSSL) : TDFeWinCrypt(ADFeSSL) {}

    std::string ClassName() const override { return "TDFeCapicom"; }
};

} // namespace qvfiscal
