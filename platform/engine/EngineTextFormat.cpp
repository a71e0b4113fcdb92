/*
 * Keeps a text's look as plain stored values: each getter and setter pair goes through the base
 * class's Read and Write with one shared name and one field, so both sides report under the same
 * name. No value is checked or adjusted here. Formatting a range is only recorded.
 */
#include "platform/engine/EngineTextFormat.h"

double EngineTextFormat::FontSize() { return Read("TextFormat.FontSize", fontSize_); }
void EngineTextFormat::SetFontSize(double size) { Write("TextFormat.FontSize", fontSize_, size); }
bool EngineTextFormat::Bold() { return Read("TextFormat.Bold", bold_); }
void EngineTextFormat::SetBold(bool bold) { Write("TextFormat.Bold", bold_, bold); }
bool EngineTextFormat::Italic() { return Read("TextFormat.Italic", italic_); }
void EngineTextFormat::SetItalic(bool italic) { Write("TextFormat.Italic", italic_, italic); }
bool EngineTextFormat::Underline() { return Read("TextFormat.Underline", underline_); }
void EngineTextFormat::SetUnderline(bool underline) { Write("TextFormat.Underline", underline_, underline); }
std::string EngineTextFormat::FontName() { return Read("TextFormat.FontName", fontName_); }
void EngineTextFormat::SetFontName(const std::string& name) { Write("TextFormat.FontName", fontName_, name); }
int32_t EngineTextFormat::Color() { return Read("TextFormat.Color", color_); }
void EngineTextFormat::SetColor(int32_t color) { Write("TextFormat.Color", color_, color); }
int32_t EngineTextFormat::Alignment() { return Read("TextFormat.Alignment", alignment_); }
void EngineTextFormat::SetAlignment(int32_t alignment) { Write("TextFormat.Alignment", alignment_, alignment); }

// Each call replaces the record of the one before: (0, 5, 1) followed by (5, 3, 1) leaves only 5,
// 3, 1. The font fields stay untouched.
void EngineTextFormat::ApplyFormatting(int32_t start, int32_t length, int32_t mode) {
    Enter("TextFormat.ApplyFormatting");
    formatting_ = {start, length, mode};
}
