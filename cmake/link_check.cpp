// Linked with the whole of one layer's archive and only the layers below it:
// the program exists to fail to link when the layer calls a layer above it.
int main() { return 0; }
