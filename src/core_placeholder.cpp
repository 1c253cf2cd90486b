// Keeps oco_core a valid library while no subsystem has added sources to it.
namespace oco {
int CorePlaceholder() { return 0; }
}  // namespace oco
