/*
 * Namespace names and relationship types of a spreadsheet package, as string constants that the
 * part writers can emit or compare without building strings. Each is a constexpr const char
 * pointer, which has internal linkage at namespace scope, so the header can be included in many
 * files without duplicate-definition errors.
 */
#pragma once

// Namespace names and relationship types of the package parts.
namespace Xlsx::Ns {

constexpr const char *kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char *kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Markup compatibility namespace: a reader skips the markup of any prefix that is listed as
// ignorable under it and that it does not know.
constexpr const char *kMarkupCompat = "http://schemas.openxmlformats.org/markup-compatibility/2006";
// Extension namespaces are kept apart from kMain so that older readers can pass them over through
// markup compatibility.
constexpr const char *kX14ac = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";
constexpr const char *kX14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
// Package-level relationships namespace, used by the .rels parts; it differs from kRelationships,
// which holds the relationship id attributes inside parts.
constexpr const char *kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char *kContentTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
// Core properties, with the Dublin Core, DCMI type and schema-instance namespaces its elements and
// typed dates use.
constexpr const char *kCoreProps = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
constexpr const char *kDc = "http://purl.org/dc/elements/1.1/";
constexpr const char *kDcTerms = "http://purl.org/dc/terms/";
constexpr const char *kDcmiType = "http://purl.org/dc/dcmitype/";
constexpr const char *kXsi = "http://www.w3.org/2001/XMLSchema-instance";
// Extended properties and the variant types its vectors are written in.
constexpr const char *kExtendedProps = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
constexpr const char *kVariantTypes = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
constexpr const char *kDrawingMain = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Relationship types.
constexpr const char *kRelOfficeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Readers match relationship types exactly, so a change of a single character breaks the link to
// that part.
constexpr const char *kRelCoreProps = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr const char *kRelExtendedProps = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
constexpr const char *kRelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char *kRelCalcChain = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
constexpr const char *kRelSharedStrings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char *kRelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char *kRelTheme = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
constexpr const char *kRelDrawing = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char *kRelVmlDrawing = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
constexpr const char *kRelComments = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";

} // namespace Xlsx::Ns
