/*
 * Runs the encoder at level L on one data segment and copies the matrix cells, version, mode and
 * mask into a TModuleArray. TQRCodeGenerator caches one such array. SetData and SetEncoding mark
 * it stale only when the value really changes, and every read calls EnsureEncoded first, so a run
 * of setters costs one encoding. The quiet zone is applied at read time by offsetting rows and
 * columns.
 */
#include "encode/qr_code_generator.h"

#include "encode/encoder.h"
#include "encode/error_correction_level.h"
#include "encode/qr_code.h"

namespace tervona::encode {

namespace {

TModuleArray GenerateFromSegment(const TDataSegment& segment) {
    const TErrorCorrectionLevel level(1);  // L
    TQRCode code;
    TEncoder().Encode(segment, code, level);
    TModuleArray modules;
    modules.Size = code.GetMatrix()->Width();
    // Moves the cells out of the code, which is discarded on return.
    modules.Modules = std::move(code.GetMatrix()->GetArray());
    modules.Version = code.GetVersion();
    modules.Mode = code.GetMode();
    modules.MaskPattern = code.GetMaskPattern();
    return modules;
}

}  // namespace

TModuleArray GenerateModuleArray(const std::u16string& content, TQRCodeEncoding encoding) {
    return GenerateFromSegment(TDataSegment::FromContent(content, encoding));
}

TModuleArray GenerateGs1ModuleArray(const std::string& carried) {
    return GenerateFromSegment(TDataSegment::ForGs1(carried));
}

void TQRCodeGenerator::SetData(const std::u16string& data) {
    if (data == FData) return;
    FData = data;
    FStale = true;
}

void TQRCodeGenerator::SetEncoding(TQRCodeEncoding encoding) {
    if (encoding == FEncoding) return;
    FEncoding = encoding;
    FStale = true;
}

void TQRCodeGenerator::SetQuietZone(int quietZone) {
    if (quietZone == FQuietZone || quietZone < 0 || quietZone > 100) return;
    FQuietZone = quietZone;
    // The quiet zone only frames the symbol, but a first change asks for one.
    if (FElements.Size == 0) FStale = true;
}

void TQRCodeGenerator::EnsureEncoded() const {
    if (!FStale) return;
    FElements = GenerateModuleArray(FData, FEncoding);
    // The flag is cleared only after the assignment, so when GenerateModuleArray throws it stays
    // set and the next read tries again.
    FStale = false;
}

int TQRCodeGenerator::Rows() const {
    EnsureEncoded();
    // Example: Size 21 with quiet zone 4 gives 29.
    return FElements.Size == 0 ? 0 : FElements.Size + 2 * FQuietZone;
}

int TQRCodeGenerator::Columns() const { return Rows(); }

bool TQRCodeGenerator::IsBlack(int row, int column) const {
    EnsureEncoded();
    const int r = row - FQuietZone;
    const int c = column - FQuietZone;
    const int size = FElements.Size;
    if (r < 0 || c < 0 || r >= size || c >= size) return false;
    // Cells are stored row after row at r * size + c, and a nonzero cell means dark.
    return FElements.Modules[static_cast<std::size_t>(r) * size + c];
}

int TQRCodeGenerator::Version() const {
    EnsureEncoded();
    return FElements.Version;
}

TMode TQRCodeGenerator::Mode() const {
    EnsureEncoded();
    return FElements.Mode;
}

int TQRCodeGenerator::MaskPattern() const {
    EnsureEncoded();
    return FElements.MaskPattern;
}

}  // namespace tervona::encode
