// Does nothing: the cost of exec, start-up and exit alone, for comparison.
int main() { return 0; }
