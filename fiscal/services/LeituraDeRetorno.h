#pragma once
// The common frame of the answer readers: parse the answer and read its
// root, never raising.
#include "fiscal/base/QvXmlNode.h"

#include <functional>
#include <string>

namespace qvfiscal {

// Parses the text and hands its root element to `ler`. False for an empty
// text, a text that is not XML (or has no root) and when `ler` raises (a
// value that does not convert); what `ler` read until then stays read.
bool LerRetornoXml(const std::string& xml, const std::function<void(const TQvXmlNode& root)>& ler);

} // namespace qvfiscal
