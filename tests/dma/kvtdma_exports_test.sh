#!/bin/sh
# The dynamic symbols that libkvtdma.so defines are exactly its 24 exports, unmangled.
set -eu
library="$1"
expected="DMA_AccessibleData
DMA_ApplyData
DMA_DeleteData
DMA_EnumDMAID_ByTargetInfo
DMA_ExtractDocProp
DMA_ExtractOneTime
DMA_GetFaxAddressNum
DMA_GetLogFontData
DMA_GetNameFromInfo
DMA_GetStringData
DMA_GetStringData_StrLength
DMA_GetUserSettingInfo
DMA_GetValue
DMA_QueryStructSize
DMA_ReplaceDocProp
DMA_SetFaxAddressNum
DMA_SetLogFontData
DMA_SetStringData
DMA_SetStringData_StrLength
DMA_SetUserSettingInfo
DMA_SetValue
DllMain
dma_GetValue
dma_SetValue"
actual="$(nm -D --defined-only "$library" | awk '{print $NF}' | LC_ALL=C sort)"
if [ "$actual" != "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ]; then
  echo "libkvtdma.so exports differ from the expected 24:" >&2
  printf '%s\n' "$actual" >&2
  exit 1
fi
