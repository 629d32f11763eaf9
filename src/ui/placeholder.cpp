// The ui layer's sources are collected from this folder.
namespace quillmere::ui {
int uiLayerAnchor() { return 0; }
}
