#pragma once
namespace qvtool {
class CommandRegistry;
// DANFE: the A4 DANFE of a note file written as PDF (qvtool-ui).
void registerDANFeCommands(CommandRegistry& registry);
// DANFCe: the DANFCe of a note file on a roll or A4, written as PDF
// (qvtool-ui; DANFCeCommands.cpp).
void registerDANFCeCommands(CommandRegistry& registry);
} // namespace qvtool
